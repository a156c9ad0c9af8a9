#pragma once
// The helper module: free functions that every subsystem calls.
#include "model/helpers/Catalogues.h"
#include "model/helpers/CssHelpers.h"
#include "model/helpers/DateHelpers.h"
#include "model/helpers/FileHelpers.h"
#include "model/helpers/IdHelpers.h"
#include "model/helpers/Md5Helpers.h"
#include "model/helpers/NumberHelpers.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/RectHelpers.h"
#include "model/helpers/ShapeHelpers.h"
#include "model/helpers/ShellHelpers.h"
#include "model/helpers/TextHelpers.h"
