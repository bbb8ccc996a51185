# Settings of the implementation: who made the installer and where the links lead.
# Neutral defaults on a reserved example domain; a distributor sets their own with -D.
set(BNX_MAKER_SITE_URL "https://www.example.org/" CACHE STRING "Maker's web-site address opened by the links")
set(BNX_MAKER_SITE_HOST "www.example.org" CACHE STRING "Maker's web site as shown in the About window")
set(BNX_AUTHOR_EMAIL "author@example.org" CACHE STRING "Author's e-mail address")
set(BNX_AUTHOR_CREDIT "By the BNX Installer team." CACHE STRING "Author credit of the About window")
# The earlier default did not fit its label; a build folder that still caches it gets the new one.
if(BNX_AUTHOR_CREDIT STREQUAL "By the BNX Items Installer authors.")
  set_property(CACHE BNX_AUTHOR_CREDIT PROPERTY VALUE "By the BNX Installer team.")
endif()
set(BNX_CREDIT_LINE "(C) BNX Items Installer - www.example.org" CACHE STRING "Credit line at the foot of the main window")
set(BNX_CHEAT_CODE "showhidden" CACHE STRING "The game's cheat code that shows hidden fighters")
