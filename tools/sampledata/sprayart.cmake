# The spray can's brushes, the decals panel's button and the decal picker.
list(APPEND sampledata_files
  ${data}/GfxDemo/Pointers/Brushes/Small.tga
  ${data}/GfxDemo/Pointers/Brushes/Medium.tga
  ${data}/GfxDemo/Pointers/Brushes/Large.tga
  ${data}/GfxDemo/Pointers/Brushes/Part.tga
  ${data}/GfxDemo/Overlays/DecalsPanel.tga
  ${data}/GfxDemo/Overlays/DecalsUP.tga
  ${data}/GfxDemo/Overlays/DecalsDN.tga
  ${data}/GfxDemo/Overlays/Dialog/DecalPicker.tga
  ${data}/GfxDemo/Overlays/Dialog/OkDIS.tga)
foreach(look UP DN DIS)
  foreach(name Prev Next Mirror Flip TurnLeft TurnRight Recolour)
    list(APPEND sampledata_files ${data}/GfxDemo/Overlays/Dialog/${name}${look}.tga)
  endforeach()
endforeach()
