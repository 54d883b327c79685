// The layer's own window classes, known to every module.
#include "user/layer_classes.h"

namespace platform {

void RegisterLayerClasses() { RegisterMdiClientClass(); }

}  // namespace platform
