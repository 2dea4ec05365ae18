# The auction's pictures, stage and sky.
list(APPEND sampledata_files
  ${data}/GfxDemo/Auction.tga
  ${data}/GfxDemo/AuctionUP.tga
  ${data}/GfxDemo/AuctionDN.tga
  ${data}/GfxDemo/Overlays/Timer.tga
  ${data}/Scenes/Auction.3ds
  ${data}/Scenes/Clouds.jpg)
