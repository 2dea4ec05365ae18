/*
 * Engine code reaches this device through the TRenderDevice interface. Most overrides append one
 * Call through Log, and the draw overrides also copy their vertices through Draw, so a test can
 * read the calls in order with Names, count them with CountOf, or inspect one entry's count,
 * vertices or object pointer. A few overrides keep state as well: SetRenderState and SetMaterial
 * update the inherited renderStates and currentMaterial, SetViewport copies into the inherited
 * viewport, and SetWorldMatrix stores world, which ProjectPoint then uses. The Reserved overrides,
 * ProjectPoint, BindMesh and UnbindMesh add no entry.
 */
#pragma once
// A render device that draws nothing and records every call it receives, so
// that engine code can be checked by the sequence of device calls it makes.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/renderdevice.h"

class TRecordingDevice : public TRenderDevice {
 public:
  // object keeps only the pointer, not a copy, so it is valid only while the argument lives;
  // vertices is a full copy.
  struct Call {
    std::string name;
    // Log reuses this field for integer arguments such as Clear flags, the Frame phase and
    // render-state bits.
    int count = 0;                         // vertex count of draw calls
    std::vector<TDeviceVertex> vertices;   // vertices of draw calls
    const void* object = nullptr;          // material, mesh, light, matrix argument
  };

  // Gives viewport entries 2 and 3 the values 640 and 480 before any SetViewport call arrives.
  TRecordingDevice() {
    viewport[2] = 640;
    viewport[3] = 480;
  }

  // Grows with every logged call until a test clears it, as the pipeline tests do between phases.
  std::vector<Call> calls;
  // Result of ProjectPoint: in * projectScale + projectOffset.
  float projectScale = 1.0f;
  TVector3 projectOffset{0.0f, 0.0f, 0.0f};

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& c : calls) names.push_back(c.name);
    return names;
  }
  int CountOf(const std::string& name) const {
    int n = 0;
    for (const auto& c : calls) n += c.name == name;
    return n;
  }

  // The comma operator logs first and then returns the value: 0 for OpenWindowed and 1 for Open.
  int OpenWindowed(void*) override { return Log("OpenWindowed"), 0; }
  int Open(int, int) override { return Log("Open"), 1; }
  void Close() override { Log("Close"); }
  TKitImage* Lock(uint32_t) override { return Log("Lock"), nullptr; }
  void Unlock() override { Log("Unlock"); }
  void SetClearColour(const TVector3*) override { Log("SetClearColour"); }
  void Reserved7(float) override {}
  void Reserved8(uint32_t) override {}
  void Reserved9(uint32_t) override {}
  int Clear(uint32_t flags) override { return Log("Clear", static_cast<int>(flags)), 1; }
  void Reserved11(uint32_t, uint32_t, uint32_t) override {}
  void Reserved12(uint32_t) override {}
  void Reserved13(uint32_t, uint32_t, uint32_t) override {}
  void Reserved14(uint32_t, uint32_t) override {}
  void Reserved15(uint32_t, uint32_t) override {}
  void Reserved16(uint32_t) override {}
  void ResetStates() override { Log("ResetStates"); }
  int Frame(int phase) override { return Log("Frame", phase), 1; }
  // A nonzero on ORs the bits in, and a zero on clears them: states 0b0100 with on = 0 turns
  // 0b0101 into 0b0001. The bits are logged as the count.
  int SetRenderState(uint32_t states, int on) override {
    renderStates = on ? (renderStates | states) : (renderStates & ~states);
    return Log("SetRenderState", static_cast<int>(states)), 1;
  }
  void SetFog(const TFogSettings* fog) override { Log("SetFog", 0, fog); }
  void SetMaterial(TMaterial* material) override {
    currentMaterial = material;
    Log("SetMaterial", 0, material);
  }
  using TRenderDevice::SetViewport;
  int SetViewport(const int v[4]) override {
    for (int i = 0; i < 4; ++i) viewport[i] = v[i];
    return Log("SetViewport"), 1;
  }
  void DrawMesh(TMesh* mesh) override { Log("DrawMesh", 0, mesh); }
  void SetWorldMatrix(const TMatrix4* m) override {
    world = *m;
    Log("SetWorldMatrix", 0, m);
  }
  void SetViewMatrix(const TMatrix4* m) override { Log("SetViewMatrix", 0, m); }
  void SetPerspective(float, float, float, float) override { Log("SetPerspective"); }
  void SetOrthographic(float, float, float, float, float, float) override { Log("SetOrthographic"); }
  // Uses the last matrix given to SetWorldMatrix: with an identity world, a scale of 2 and an
  // offset of (1,0,0), the point (1,1,1) becomes (3,2,2).
  void ProjectPoint(TVector3* out, const TVector3* in) override {
    *out = (*in * world) * projectScale + projectOffset;
  }
  void ClearLights() override { Log("ClearLights"); }
  void AddLight(TLight* light) override { Log("AddLight", 0, light); }
  void DrawPoints(TDeviceVertex* v, int n) override { Draw("DrawPoints", v, n); }
  void DrawLineList(TDeviceVertex* v, int n) override { Draw("DrawLineList", v, n); }
  void DrawLineStrip(TDeviceVertex* v, int n) override { Draw("DrawLineStrip", v, n); }
  void DrawTriangleList(TDeviceVertex* v, int n) override { Draw("DrawTriangleList", v, n); }
  void DrawTriangleStrip(TDeviceVertex* v, int n) override { Draw("DrawTriangleStrip", v, n); }
  void DrawTriangleFan(TDeviceVertex* v, int n) override { Draw("DrawTriangleFan", v, n); }
  void DrawPolygon(TDeviceVertex* v, int n) override { Draw("DrawPolygon", v, n); }
  void Reserved41(uint32_t, uint32_t, uint32_t, uint32_t) override {}
  void DrawSprite(TSpriteQuad* sprite) override { Log("DrawSprite", 0, sprite); }
  // Binding returns a null handle and unbinding returns 0, and neither adds a call.
  TMeshHandle* BindMesh(TMesh*) override { return nullptr; }
  int UnbindMesh(TMeshHandle*) override { return 0; }
  void Reserved45(uint32_t) override {}

  // Starts as the identity, so ProjectPoint works before any SetWorldMatrix call.
  TMatrix4 world = IdentityMatrix();

 private:
  void Log(const char* name, int count = 0, const void* object = nullptr) {
    calls.push_back({name, count, {}, object});
  }
  // Copies n vertices starting at v, so v must hold at least n; n = 0 records an empty vector.
  void Draw(const char* name, TDeviceVertex* v, int n) {
    calls.push_back({name, n, std::vector<TDeviceVertex>(v, v + n), nullptr});
  }
};
