# The workshop tools' overlays.
list(APPEND sampledata_files
  ${data}/GfxDemo/Overlays/BoltArrow.tga)
