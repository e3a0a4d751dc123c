// Joins the home pages' parts that live in separate folders: the need lines and the mobile deck share the
// module icon tile, the mobile home borrows the desktop home's meditating loading view and quiet hero, and
// its setup rail opens the widget catalogue drawer.
#pragma once

void installHomePagesWiring();
