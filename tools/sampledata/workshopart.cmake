# The workshop's pictures.
list(APPEND sampledata_files
  ${data}/GfxDemo/WorkShop.tga
  ${data}/GfxDemo/WorkShopUP.tga
  ${data}/GfxDemo/WorkShopDN.tga
  ${data}/GfxDemo/Overlays/UseKeys.tga
  ${data}/GfxDemo/Overlays/AssemR.tga
  ${data}/GfxDemo/Overlays/AssemY.tga
  ${data}/GfxDemo/Overlays/AssemG.tga)
