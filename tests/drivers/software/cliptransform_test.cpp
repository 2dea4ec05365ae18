#include "drivers/software/cliptransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "drivers/software/vertexpool.h"

namespace {

constexpr int kScreen[4] = {0, 0, 640, 480};

// A transform engine over a 640 x 480 viewport.
struct ClipTransformTest : ::testing::Test {
  TScreenVertexPool pool;
  TClipTransform t{&pool};

  void SetUp() override { t.SetViewport(kScreen); }

  // Clip space equal to the position: X = x, Y = y, W = z, with near w 1 and
  // far w 1200.
  void UsePositionsAsClipSpace() {
    t.SetPerspective(1.0f, 1.0f, 1.0f, 1200.0f);
    t.combined = IdentityMatrix();
    t.combined[2][3] = 1.0f;
    t.combined[3][3] = 0.0f;
  }

  // A polygon of pool records with the given clip-space corners; r carries
  // a per-corner value to follow through interpolation.
  ScreenVertex* Polygon(const std::vector<TVector3>& corners, const std::vector<float>& reds) {
    ScreenVertex* head = pool.Reserve(static_cast<int>(corners.size()));
    ScreenVertex* v = head;
    for (size_t i = 0; i < corners.size(); ++i, v = v->next) {
      v->X = corners[i].x;
      v->Y = corners[i].y;
      v->W = corners[i].z;
      v->r = reds[i];
      v->g = v->b = v->reserved = 0.0f;
      v->u0 = reds[i] / 100.0f;
      v->v0 = v->u1 = v->v1 = 0.0f;
    }
    return head;
  }

  static std::vector<ScreenVertex*> Chain(ScreenVertex* head) {
    std::vector<ScreenVertex*> out;
    for (ScreenVertex* v = head; v; v = v->next) out.push_back(v);
    return out;
  }
};

TEST_F(ClipTransformTest, ViewportSetsCentreScaleAndBounds) {
  EXPECT_EQ(t.SetViewport(kScreen), 1);
  EXPECT_FLOAT_EQ(t.centreX, 320.0f);
  EXPECT_FLOAT_EQ(t.centreY, 240.0f);
  EXPECT_FLOAT_EQ(t.scaleX, 319.75f);
  EXPECT_FLOAT_EQ(t.scaleY, -239.75f);
  EXPECT_FLOAT_EQ(t.left, 0.0f);
  EXPECT_FLOAT_EQ(t.top, 0.0f);
  EXPECT_FLOAT_EQ(t.right, 640.0f);
  EXPECT_FLOAT_EQ(t.bottom, 480.0f);

  const int offset[4] = {10, 20, 100, 50};
  t.SetViewport(offset);
  EXPECT_FLOAT_EQ(t.centreX, 60.0f);
  EXPECT_FLOAT_EQ(t.centreY, 45.0f);
  EXPECT_FLOAT_EQ(t.right, 110.0f);
  EXPECT_FLOAT_EQ(t.bottom, 70.0f);
  EXPECT_EQ(t.viewport[2], 100);
}

TEST_F(ClipTransformTest, PerspectiveMatrixNearFarAndFocal) {
  t.SetPerspective(1.0f, 1.0f, 1.0f, 1200.0f);
  const float q = 1.0f - 1.0f / 1200.0f;
  EXPECT_FLOAT_EQ(t.projection[0][0], 0.75f);
  EXPECT_FLOAT_EQ(t.projection[1][1], 1.0f);
  EXPECT_FLOAT_EQ(t.projection[2][2], 1.0f / q);
  EXPECT_FLOAT_EQ(t.projection[2][3], 1.0f);
  EXPECT_FLOAT_EQ(t.projection[3][2], -1.0f / q);
  EXPECT_FLOAT_EQ(t.projection[3][3], 0.0f);
  EXPECT_FLOAT_EQ(t.nearW, 1.0f);
  EXPECT_FLOAT_EQ(t.farW, 1200.0f);
  EXPECT_TRUE(t.perspective);

  t.SetPerspective(2.0f, 1.0f, 4.0f, 100.0f);
  EXPECT_FLOAT_EQ(t.nearW, 2.0f);
  EXPECT_FLOAT_EQ(t.farW, 50.0f);
  EXPECT_FLOAT_EQ(t.focal, 2.0f);
  EXPECT_FLOAT_EQ(t.inverseFocal, 0.5f);
  EXPECT_FLOAT_EQ(t.projection[2][3], 0.5f);
}

TEST_F(ClipTransformTest, OrthographicMatrixAndPlanes) {
  t.SetPerspective(2.0f, 1.0f, 1.0f, 100.0f);
  t.SetOrthographic(-4.0f, 3.0f, 4.0f, -3.0f, 1.0f, 11.0f);
  EXPECT_FLOAT_EQ(t.projection[0][0], 0.25f);
  EXPECT_FLOAT_EQ(t.projection[1][1], 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(t.projection[2][2], -0.2f);
  EXPECT_FLOAT_EQ(t.projection[3][0], 0.0f);
  EXPECT_FLOAT_EQ(t.projection[3][1], 0.0f);
  EXPECT_FLOAT_EQ(t.projection[3][2], -1.2f);
  EXPECT_FLOAT_EQ(t.projection[3][3], 1.0f);
  EXPECT_FALSE(t.perspective);
  EXPECT_FLOAT_EQ(t.focal, 1.0f);
  EXPECT_FLOAT_EQ(t.inverseFocal, 1.0f);
  EXPECT_FLOAT_EQ(t.nearW, 1.0f);
  EXPECT_FLOAT_EQ(t.farW, 11.0f);
  // W is always 1 in orthographic mode.
  ScreenVertex v{};
  t.TransformVertex(v, {2.0f, -1.5f, 7.0f});
  EXPECT_FLOAT_EQ(v.X, 0.5f);
  EXPECT_FLOAT_EQ(v.Y, -0.5f);
  EXPECT_FLOAT_EQ(v.W, 1.0f);
}

TEST_F(ClipTransformTest, PlanesAreNormalisedWithTheirDistances) {
  t.SetPerspective(2.0f, 1.0f, 4.0f, 100.0f);
  const float s = std::sqrt(0.5f);
  const TPlane* c = t.clipPlanes.planes;
  EXPECT_NEAR(c[0].normal.x, s, 1e-6);
  EXPECT_NEAR(c[0].normal.z, s, 1e-6);
  EXPECT_NEAR(c[1].normal.x, -s, 1e-6);
  EXPECT_NEAR(c[3].normal.y, -s, 1e-6);
  EXPECT_FLOAT_EQ(c[0].distance, 0.0f);
  EXPECT_FLOAT_EQ(c[4].normal.z, 1.0f);
  EXPECT_FLOAT_EQ(c[4].distance, 2.0f);
  EXPECT_FLOAT_EQ(c[5].normal.z, -1.0f);
  EXPECT_FLOAT_EQ(c[5].distance, -50.0f);
  const TPlane* p = t.screenPlanes.planes;
  EXPECT_FLOAT_EQ(p[0].distance, 0.0f);
  EXPECT_FLOAT_EQ(p[1].normal.x, -1.0f);
  EXPECT_FLOAT_EQ(p[1].distance, -640.0f);
  EXPECT_FLOAT_EQ(p[3].distance, -480.0f);
}

TEST_F(ClipTransformTest, PointStraightAheadProjectsToTheCentre) {
  t.SetViewMatrix(IdentityMatrix());
  t.SetWorldMatrix(IdentityMatrix());
  t.SetPerspective(1.0f, 1.0f, 1.0f, 1200.0f);
  for (float z : {1.0f, 10.0f, 250.0f}) {
    TVector3 out;
    t.ProjectPoint(out, {0.0f, 0.0f, z});
    EXPECT_FLOAT_EQ(out.x, 320.0f);
    EXPECT_FLOAT_EQ(out.y, 240.0f);
    EXPECT_FLOAT_EQ(out.z, z);
  }
  // The camera moved back by 10 and the object moved right by 3: the
  // object's origin is 10 ahead and its point (-3, 0, 0) straight ahead.
  t.SetViewMatrix(TranslationMatrix(0.0f, 0.0f, -10.0f));
  t.SetWorldMatrix(TranslationMatrix(3.0f, 0.0f, 0.0f));
  TVector3 out;
  t.ProjectPoint(out, {-3.0f, 0.0f, 0.0f});
  EXPECT_FLOAT_EQ(out.x, 320.0f);
  EXPECT_FLOAT_EQ(out.y, 240.0f);
  EXPECT_FLOAT_EQ(out.z, 10.0f);
  // x = W lands at the right edge less a quarter pixel: 0.75 x / 10 = 1.
  t.ProjectPoint(out, {-3.0f + 10.0f / 0.75f, 0.0f, 0.0f});
  EXPECT_FLOAT_EQ(out.x, 639.75f);
  EXPECT_FLOAT_EQ(t.CameraPosition().x, -3.0f);
  EXPECT_FLOAT_EQ(t.CameraPosition().z, -10.0f);
}

TEST_F(ClipTransformTest, CameraTurnedSeesThroughItsOwnAxes) {
  // A camera turned a quarter about y: its z axis (forward) is world x.
  TMatrix4 camera = EulerRotationMatrix(0.0f, std::numbers::pi_v<float> / 2.0f, 0.0f);
  t.SetViewMatrix(camera);
  t.SetWorldMatrix(IdentityMatrix());
  t.SetPerspective(1.0f, 1.0f, 1.0f, 1200.0f);
  TVector3 forward = static_cast<TVector3&>(camera[2]) * 20.0f;
  TVector3 out;
  t.ProjectPoint(out, forward);
  EXPECT_NEAR(out.x, 320.0f, 1e-3);
  EXPECT_NEAR(out.y, 240.0f, 1e-3);
  EXPECT_NEAR(out.z, 20.0f, 1e-4);
}

struct OutcodeCase {
  TVector3 clip;  // X, Y, W
  uint32_t outcode;
};

TEST_F(ClipTransformTest, OutcodesWithTheTransformOn) {
  UsePositionsAsClipSpace();
  const OutcodeCase cases[] = {
      {{0.0f, 0.0f, 1.0f}, 0},
      {{-1.0f, 1.0f, 1.0f}, 0},  // on the planes is inside
      {{-2.0f, 0.0f, 1.0f}, kOutXLow},
      {{2.0f, 0.0f, 1.0f}, kOutXHigh},
      {{0.0f, -2.0f, 1.0f}, kOutYLow},
      {{0.0f, 2.0f, 1.0f}, kOutYHigh},
      {{0.0f, 0.0f, 0.5f}, kOutNear},
      {{0.0f, 0.0f, 1300.0f}, kOutFar},
      {{5.0f, -5.0f, 2.0f}, kOutXHigh | kOutYLow},
      // Behind the camera both bits of an axis can be set.
      {{0.0f, 0.0f, -1.0f}, kOutXLow | kOutXHigh | kOutYLow | kOutYHigh | kOutNear},
  };
  for (const OutcodeCase& c : cases) {
    ScreenVertex v{};
    t.TransformVertex(v, c.clip);
    EXPECT_FLOAT_EQ(v.X, c.clip.x);
    EXPECT_FLOAT_EQ(v.W, c.clip.z);
    EXPECT_EQ(v.outcode, c.outcode) << c.clip.x << ", " << c.clip.y << ", " << c.clip.z;
  }
}

TEST_F(ClipTransformTest, OutcodesWithTheTransformOff) {
  t.SetPerspective(2.0f, 1.0f, 1.0f, 100.0f);
  t.transform = false;
  const OutcodeCase cases[] = {
      {{640.0f, 480.0f, 4.0f}, 0},  // right and bottom edges are inside
      {{0.0f, 0.0f, 4.0f}, 0},
      {{640.001f, 10.0f, 4.0f}, kOutXHigh},
      {{-0.5f, 10.0f, 4.0f}, kOutXLow},
      {{10.0f, -1.0f, 4.0f}, kOutYLow},
      {{10.0f, 481.0f, 4.0f}, kOutYHigh},
      {{-5.0f, 500.0f, 4.0f}, kOutXLow | kOutYHigh},
  };
  for (const OutcodeCase& c : cases) {
    ScreenVertex v{};
    t.TransformVertex(v, c.clip);
    EXPECT_FLOAT_EQ(v.X, c.clip.x);
    EXPECT_FLOAT_EQ(v.Y, c.clip.y);
    EXPECT_FLOAT_EQ(v.W, 2.0f);  // z / focal
    EXPECT_EQ(v.outcode, c.outcode) << c.clip.x << ", " << c.clip.y;
  }
}

TEST_F(ClipTransformTest, ProjectVertexAndTexturePremultiply) {
  ScreenVertex v{};
  v.X = -4.0f;
  v.Y = 4.0f;
  v.W = 4.0f;
  v.u0 = 1.0f;
  v.v0 = 0.5f;
  v.u1 = 2.0f;
  v.v1 = 0.0f;
  t.ProjectVertex(v);
  EXPECT_FLOAT_EQ(v.X, 0.25f);
  EXPECT_FLOAT_EQ(v.Y, 0.25f);
  EXPECT_FLOAT_EQ(v.W, 0.25f);
  TClipTransform::PremultiplyTexture(v);
  EXPECT_FLOAT_EQ(v.u0, 63.75f);
  EXPECT_FLOAT_EQ(v.v0, 31.875f);
  EXPECT_FLOAT_EQ(v.u1, 127.5f);

  // Transform off: only W becomes 1/W.
  t.transform = false;
  ScreenVertex s{};
  s.X = 12.5f;
  s.Y = 7.0f;
  s.W = 0.5f;
  t.ProjectVertex(s);
  EXPECT_FLOAT_EQ(s.X, 12.5f);
  EXPECT_FLOAT_EQ(s.Y, 7.0f);
  EXPECT_FLOAT_EQ(s.W, 2.0f);
}

TEST_F(ClipTransformTest, BackFaceDecision) {
  t.SetViewMatrix(IdentityMatrix());
  t.SetWorldMatrix(IdentityMatrix());
  t.SetPerspective(1.0f, 1.0f, 1.0f, 1200.0f);
  const TVector3 corner(0.0f, 0.0f, 10.0f);
  EXPECT_TRUE(t.FacesCamera({0.0f, 0.0f, -1.0f}, corner));
  EXPECT_FALSE(t.FacesCamera({0.0f, 0.0f, 1.0f}, corner));
  // The camera in the face's plane does not see it.
  EXPECT_FALSE(t.FacesCamera({1.0f, 0.0f, 0.0f}, corner));
  // Seen from an object moved behind the camera, the same face turns away.
  t.SetWorldMatrix(TranslationMatrix(0.0f, 0.0f, -20.0f));
  EXPECT_FALSE(t.FacesCamera({0.0f, 0.0f, -1.0f}, corner));

  t.SetOrthographic(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 10.0f);
  EXPECT_TRUE(t.FacesCamera({0.0f, 0.0f, 1.0f}, corner));
  EXPECT_FALSE(t.FacesCamera({0.0f, 0.0f, -1.0f}, corner));
  EXPECT_FALSE(t.FacesCamera({0.0f, 1.0f, 0.0f}, corner));
}

TEST_F(ClipTransformTest, TriangleCrossingOnePlaneGetsFourCorners) {
  UsePositionsAsClipSpace();
  ScreenVertex* head =
      Polygon({{-2.0f, 0.0f, 1.0f}, {0.5f, 0.5f, 1.0f}, {0.5f, -0.5f, 1.0f}}, {0.0f, 100.0f, 200.0f});
  ScreenVertex* b = head->next;
  ScreenVertex* c = b->next;
  ASSERT_TRUE(t.ClipPolygon(head, kOutXLow));
  const std::vector<ScreenVertex*> out = Chain(head);
  ASSERT_EQ(out.size(), 4u);
  // a to b at t = 0.4, then b, c, then c to a at t = 0.6.
  EXPECT_FLOAT_EQ(out[0]->X, -1.0f);
  EXPECT_FLOAT_EQ(out[0]->Y, 0.2f);
  EXPECT_FLOAT_EQ(out[0]->W, 1.0f);
  EXPECT_FLOAT_EQ(out[0]->r, 40.0f);
  EXPECT_FLOAT_EQ(out[0]->u0, 0.4f);
  EXPECT_EQ(out[1], b);
  EXPECT_EQ(out[2], c);
  EXPECT_FLOAT_EQ(out[3]->X, -1.0f);
  EXPECT_FLOAT_EQ(out[3]->Y, -0.2f);
  EXPECT_FLOAT_EQ(out[3]->r, 80.0f);
  EXPECT_EQ(out[3]->next, nullptr);
  EXPECT_EQ(pool.Reserved(), 5);
}

TEST_F(ClipTransformTest, CornerOfTheScreenCutByTwoPlanes) {
  UsePositionsAsClipSpace();
  // A square reaching past the right and the top (Y > W) edges.
  ScreenVertex* head =
      Polygon({{0.0f, 0.0f, 1.0f}, {2.0f, 0.0f, 1.0f}, {2.0f, 2.0f, 1.0f}, {0.0f, 2.0f, 1.0f}},
              {0.0f, 0.0f, 0.0f, 0.0f});
  ASSERT_TRUE(t.ClipPolygon(head, kOutXHigh | kOutYHigh));
  const std::vector<ScreenVertex*> out = Chain(head);
  ASSERT_EQ(out.size(), 4u);
  for (ScreenVertex* v : out) {
    EXPECT_GE(v->X, -1e-6f);
    EXPECT_LE(v->X, 1.0f + 1e-6f);
    EXPECT_GE(v->Y, -1e-6f);
    EXPECT_LE(v->Y, 1.0f + 1e-6f);
  }
  // A triangle with one corner beyond each of the two planes: five corners.
  ScreenVertex* tri =
      Polygon({{-0.5f, -0.5f, 1.0f}, {1.5f, -0.5f, 1.0f}, {-0.5f, 1.5f, 1.0f}}, {0.0f, 0.0f, 0.0f});
  ASSERT_TRUE(t.ClipPolygon(tri, kOutXHigh | kOutYHigh));
  EXPECT_EQ(Chain(tri).size(), 5u);
}

TEST_F(ClipTransformTest, PolygonOutsideAPlaneIsDropped) {
  UsePositionsAsClipSpace();
  ScreenVertex* head =
      Polygon({{-3.0f, 0.0f, 1.0f}, {-2.0f, 0.5f, 1.0f}, {-2.0f, -0.5f, 1.0f}}, {0.0f, 0.0f, 0.0f});
  EXPECT_FALSE(t.ClipPolygon(head, kOutXLow));
  // A polygon touching the plane in one point shrinks to that point (three
  // corners without an area, which the rasteriser fills with nothing).
  ScreenVertex* touch =
      Polygon({{-1.0f, 0.0f, 1.0f}, {-3.0f, 0.5f, 1.0f}, {-3.0f, -0.5f, 1.0f}}, {0.0f, 0.0f, 0.0f});
  ASSERT_TRUE(t.ClipPolygon(touch, kOutXLow));
  for (ScreenVertex* v : Chain(touch)) {
    EXPECT_FLOAT_EQ(v->X, -1.0f);
    EXPECT_FLOAT_EQ(v->Y, 0.0f);
  }
  // Planes whose bits are not in the OR are not visited.
  ScreenVertex* kept =
      Polygon({{-3.0f, 0.0f, 1.0f}, {-2.0f, 0.5f, 1.0f}, {-2.0f, -0.5f, 1.0f}}, {0.0f, 0.0f, 0.0f});
  EXPECT_TRUE(t.ClipPolygon(kept, kOutXHigh));
  EXPECT_EQ(Chain(kept).size(), 3u);
}

TEST_F(ClipTransformTest, NearPlaneClipKeepsTheFrontPart) {
  UsePositionsAsClipSpace();
  ScreenVertex* head =
      Polygon({{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 4.0f}, {0.5f, 0.0f, 4.0f}}, {0.0f, 100.0f, 100.0f});
  ASSERT_TRUE(t.ClipPolygon(head, kOutNear));
  const std::vector<ScreenVertex*> out = Chain(head);
  ASSERT_EQ(out.size(), 4u);
  for (ScreenVertex* v : out) EXPECT_GE(v->W, 1.0f - 1e-6f);
  EXPECT_FLOAT_EQ(out[0]->W, 1.0f);
  EXPECT_FLOAT_EQ(out[0]->r, 25.0f);
}

TEST_F(ClipTransformTest, ScreenPlanesClipWithTheTransformOff) {
  t.SetPerspective(1.0f, 1.0f, 1.0f, 100.0f);
  t.transform = false;
  ScreenVertex* head =
      Polygon({{-10.0f, 10.0f, 1.0f}, {10.0f, 10.0f, 1.0f}, {10.0f, 20.0f, 1.0f}}, {0.0f, 0.0f, 0.0f});
  ASSERT_TRUE(t.ClipPolygon(head, kOutXLow));
  for (ScreenVertex* v : Chain(head)) EXPECT_GE(v->X, 0.0f);
  EXPECT_EQ(Chain(head).size(), 4u);
}

TEST_F(ClipTransformTest, ScreenPlanesFollowALaterViewport) {
  t.SetPerspective(1.0f, 1.0f, 1.0f, 100.0f);
  const int inset[4] = {10, 20, 100, 50};
  t.SetViewport(inset);
  t.transform = false;
  ScreenVertex* head = Polygon({{5.0f, 30.0f, 1.0f}, {50.0f, 30.0f, 1.0f}, {50.0f, 40.0f, 1.0f}}, {0.0f, 0.0f, 0.0f});
  ASSERT_TRUE(t.ClipPolygon(head, kOutXLow));
  for (ScreenVertex* v : Chain(head)) EXPECT_GE(v->X, 10.0f);
}

TEST_F(ClipTransformTest, ClipCornersStayValidWhileThePoolGrows) {
  UsePositionsAsClipSpace();
  // Fill the pool to its last free records, so the intersection corners
  // force it to grow in the middle of clipping.
  pool.Reserve(1);
  const int capacity = pool.Capacity();
  pool.Reserve(capacity - 4);
  pool.Commit();
  ScreenVertex* head =
      Polygon({{-2.0f, 0.0f, 1.0f}, {0.5f, 0.5f, 1.0f}, {0.5f, -0.5f, 1.0f}}, {0.0f, 100.0f, 200.0f});
  ScreenVertex* b = head->next;
  ASSERT_TRUE(t.ClipPolygon(head, kOutXLow | kOutXHigh | kOutYLow | kOutYHigh));
  EXPECT_GT(pool.Capacity(), capacity);
  const std::vector<ScreenVertex*> out = Chain(head);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[1], b);
  EXPECT_FLOAT_EQ(b->X, 0.5f);
  EXPECT_FLOAT_EQ(out[0]->r, 40.0f);
  EXPECT_FLOAT_EQ(out[3]->r, 80.0f);
  for (ScreenVertex* v : out) EXPECT_EQ(&pool.At(static_cast<int>(v->poolIndex)), v);
  // Earlier committed records are untouched by the growth.
  EXPECT_EQ(pool.At(0).poolIndex, 0u);
}

TEST_F(ClipTransformTest, ManyCutsAcrossSeveralGrowths) {
  UsePositionsAsClipSpace();
  // A 64-corner polygon around the origin, larger than the clip square, so
  // every plane cuts it; repeated until the pool has grown several times.
  const int initialCapacity = [&] {
    pool.Reserve(1);
    return pool.Capacity();
  }();
  int drawn = 0;
  while (pool.Capacity() < 4 * initialCapacity) {
    std::vector<TVector3> corners;
    std::vector<float> reds;
    for (int i = 0; i < 64; ++i) {
      const float a = static_cast<float>(i) * 2.0f * std::numbers::pi_v<float> / 64.0f;
      corners.push_back({1.3f * std::cos(a), 1.3f * std::sin(a), 1.0f});
      reds.push_back(static_cast<float>(i));
    }
    ScreenVertex* head = Polygon(corners, reds);
    ASSERT_TRUE(t.ClipPolygon(head, kOutXLow | kOutXHigh | kOutYLow | kOutYHigh));
    int n = 0;
    for (ScreenVertex* v = head; v; v = v->next, ++n) {
      EXPECT_LE(std::fabs(v->X), 1.0f + 1e-5f);
      EXPECT_LE(std::fabs(v->Y), 1.0f + 1e-5f);
      EXPECT_EQ(&pool.At(static_cast<int>(v->poolIndex)), v);
    }
    EXPECT_GT(n, 8);
    pool.Commit();
    ++drawn;
  }
  EXPECT_GT(drawn, 10);
}

TEST_F(ClipTransformTest, LineClipMovesTheOutsideEnd) {
  UsePositionsAsClipSpace();
  ScreenVertex a{}, b{};
  a.W = b.W = 1.0f;
  b.X = 3.0f;
  a.r = 0.0f;
  b.r = 90.0f;
  a.u0 = 1.0f;
  b.u0 = 7.0f;
  ASSERT_TRUE(t.ClipLine(a, b, kOutXHigh));
  EXPECT_FLOAT_EQ(a.X, 0.0f);
  EXPECT_FLOAT_EQ(b.X, 1.0f);
  EXPECT_FLOAT_EQ(b.r, 30.0f);
  EXPECT_FLOAT_EQ(b.u0, 7.0f);  // texture coordinates are not interpolated

  // The first end outside one plane, the second outside another.
  ScreenVertex c{}, d{};
  c.X = -2.0f;
  c.Y = -1.0f;
  c.W = 1.0f;
  d.Y = 2.0f;
  d.W = 1.0f;
  ASSERT_TRUE(t.ClipLine(c, d, kOutXLow | kOutYHigh));
  EXPECT_FLOAT_EQ(c.X, -1.0f);
  EXPECT_FLOAT_EQ(c.Y, 0.5f);
  EXPECT_FLOAT_EQ(d.X, -2.0f / 3.0f);
  EXPECT_FLOAT_EQ(d.Y, 1.0f);

  ScreenVertex e{}, f{};
  e.X = 2.0f;
  f.X = 3.0f;
  e.W = f.W = 1.0f;
  EXPECT_FALSE(t.ClipLine(e, f, kOutXHigh));
}

struct RectCase {
  TSpriteRect rect;
  TTexRect tex;
  bool kept;
  TSpriteRect clippedRect;
  TTexRect clippedTex;
};

TEST_F(ClipTransformTest, SpriteRectangles) {
  const RectCase cases[] = {
      // Half outside on the left: drawn from the edge, texture half way.
      {{-10, 5, 1, 10, 15, 1}, {0, 0, 1, 1}, true, {0, 5, 1, 10, 15, 1}, {0.5f, 0, 1, 1}},
      // Past the right and the bottom.
      {{630, 470, 1, 650, 490, 1}, {0, 0, 1, 1}, true, {630, 470, 1, 640, 480, 1}, {0, 0, 0.5f, 0.5f}},
      // Past both sides of x: both ends move, the end using the moved start.
      {{-20, 0, 1, 660, 10, 1}, {0, 0, 1, 1}, true, {0, 0, 1, 640, 10, 1}, {20.0f / 680, 0, 660.0f / 680, 1}},
      {{-30, 5, 1, -10, 15, 1}, {0, 0, 1, 1}, false, {}, {}},
      {{5, 490, 1, 15, 500, 1}, {0, 0, 1, 1}, false, {}, {}},
      {{5, 5, 1, 5, 15, 1}, {0, 0, 1, 1}, false, {}, {}},   // no area
      {{5, 15, 1, 15, 5, 1}, {0, 0, 1, 1}, false, {}, {}},  // upside down
  };
  for (const RectCase& c : cases) {
    TSpriteRect rect = c.rect;
    TTexRect tex = c.tex;
    ASSERT_EQ(t.ClipRectangle(rect, tex), c.kept) << c.rect.x0 << ", " << c.rect.y0;
    if (!c.kept) continue;
    EXPECT_FLOAT_EQ(rect.x0, c.clippedRect.x0);
    EXPECT_FLOAT_EQ(rect.y0, c.clippedRect.y0);
    EXPECT_FLOAT_EQ(rect.x1, c.clippedRect.x1);
    EXPECT_FLOAT_EQ(rect.y1, c.clippedRect.y1);
    EXPECT_FLOAT_EQ(tex.u0, c.clippedTex.u0);
    EXPECT_FLOAT_EQ(tex.v0, c.clippedTex.v0);
    EXPECT_FLOAT_EQ(tex.u1, c.clippedTex.u1);
    EXPECT_FLOAT_EQ(tex.v1, c.clippedTex.v1);
  }
}

TEST(RelativeMatrixTest, PositionAndAxesInAnotherSpace) {
  TMatrix4 b = EulerRotationMatrix(0.0f, 0.0f, std::numbers::pi_v<float> / 2.0f);
  b[3].Set(1.0f, 2.0f, 3.0f);
  const TMatrix4 a = TranslationMatrix(5.0f, 6.0f, 7.0f);
  const TMatrix4 r = TClipTransform::RelativeMatrix(a, b);
  // (5, 6, 7) - (1, 2, 3) = (4, 4, 4) turned back by a quarter about z.
  EXPECT_NEAR(r[3].x, 4.0f, 1e-5);
  EXPECT_NEAR(r[3].y, -4.0f, 1e-5);
  EXPECT_NEAR(r[3].z, 4.0f, 1e-5);
  EXPECT_FLOAT_EQ(r[3].w, 1.0f);
  // With A's axes the identity, the 3x3 part is B's inverse.
  EXPECT_NEAR(r[0].x, 0.0f, 1e-6);
  EXPECT_NEAR(r[0].y, -1.0f, 1e-6);
  EXPECT_NEAR(r[1].x, 1.0f, 1e-6);
  EXPECT_NEAR(r[2].z, 1.0f, 1e-6);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(r[i].w, 0.0f);

  // B^-1 x A, in this order: with B a scale, row i of A is scaled by 1/s_i.
  const TMatrix4 scaled =
      TClipTransform::RelativeMatrix(EulerRotationMatrix(0.0f, 0.0f, 0.3f), ScaleMatrix(2.0f, 4.0f, 1.0f));
  const TMatrix4 turn = EulerRotationMatrix(0.0f, 0.0f, 0.3f);
  EXPECT_FLOAT_EQ(scaled[0][1], turn[0][1] / 2.0f);
  EXPECT_FLOAT_EQ(scaled[1][0], turn[1][0] / 4.0f);
}

}  // namespace
