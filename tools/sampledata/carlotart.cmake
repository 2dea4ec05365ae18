# The car lot's pictures and the textures of its room.
list(APPEND sampledata_files
  ${data}/GfxDemo/CarLot.tga
  ${data}/GfxDemo/CarLotDN.tga
  ${data}/GfxDemo/Overlays/CarArrow.tga
  ${data}/Scenes/LotAsph.tga
  ${data}/Scenes/LotBay.tga
  ${data}/Scenes/LotFence.tga
  ${data}/Scenes/LotTrees.tga
  ${data}/Scenes/LotSign.tga
  ${data}/Scenes/LotGrass.tga)
