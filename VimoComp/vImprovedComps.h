#pragma once

// Small improvements of standard controls, one unit each: a status bar that
// knows how far it has been scaled (vstatusbar.h), a push button with an
// image list of its own for the disabled state and a drop-down menu on a
// plain left click (vbutton.h), and an image list that keeps its unscaled
// images and can keep them in a file of its own (vimagelistex.h).

#include "vbutton.h"
#include "vimagelistex.h"
#include "vstatusbar.h"
