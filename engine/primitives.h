#pragma once
// Builders of simple shapes as new mesh nodes that the caller owns. Every
// polygon uses the material given or, when it is null, one new default
// material that the node does not own (it outlives the node: the caller
// keeps it through any polygon's material). Normals and bounds are ready.
struct TMaterial;
class TMeshNode;

// A cube of the edge length about the origin, six four-cornered faces.
TMeshNode* MakeCube(TMaterial* material, float edge);
// A ring of radius ringRadius around z, its tube of radius tubeRadius; null
// when rings or sides is below 3 or the mesh would be too large.
TMeshNode* MakeTorus(TMaterial* material, float ringRadius, float tubeRadius, int rings, int sides,
                     float textureScale);
// A sphere with spherical texture coordinates; null when slices or stacks
// is below 3 or the mesh would be too large.
TMeshNode* MakeBall(TMaterial* material, float radius, int slices, int stacks);
// A flat grid in the x-z plane centred on the origin; null when columns or
// rows is not above 0 or the mesh would be too large.
TMeshNode* MakeGrid(TMaterial* material, float size, int columns, int rows, float textureScaleU,
                    float textureScaleV);
