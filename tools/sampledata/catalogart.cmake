# The catalog's pictures.
list(APPEND sampledata_files
  ${data}/GfxDemo/Catalog.tga
  ${data}/GfxDemo/CatalogUP.tga
  ${data}/GfxDemo/CatalogDN.tga
  ${data}/GfxDemo/CatalogDC.tga)
