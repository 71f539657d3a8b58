// Everything of the scene graph in one include: nodes, layers, scenes and
// sprites, drawing, actions, timers, the view, the application hooks and the
// director.
#pragma once

#include "engine/action_manager.h"
#include "engine/application.h"
#include "engine/canvas.h"
#include "engine/director.h"
#include "engine/node.h"
#include "engine/scheduler.h"
#include "engine/sprite.h"
#include "engine/view.h"
