# The junkyard's pictures, its room and the room's textures.
list(APPEND sampledata_files
  ${data}/GfxDemo/JunkYard.tga
  ${data}/GfxDemo/JunkYardDN.tga
  ${data}/Scenes/JunkYard.3ds
  ${data}/Scenes/YardFloor.tga
  ${data}/Scenes/YardWall.tga
  ${data}/Scenes/YardRoof.tga
  ${data}/Scenes/YardSign.tga)
