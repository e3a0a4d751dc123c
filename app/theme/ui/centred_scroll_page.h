// A full-area screen whose content scrolls vertically when the window is too short for it: `host` gets a
// frameless scroll area (no horizontal bar, transparent so the host paints the ground) and the returned
// layout is the scrolled page's, inside `margin` on every side. Add a stretch, the content and a stretch
// to centre the content vertically.
#pragma once

class QVBoxLayout;
class QWidget;

QVBoxLayout* addCentredScrollPage(QWidget* host, int margin);
