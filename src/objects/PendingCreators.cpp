#include "objects/Creators.h"

namespace autorun {

// Pictures and memos come with their widget kinds; until then their sections build nothing.
void richedit_create(const CreatorContext&, int32_t) { }
void pic_create(const CreatorContext&, int32_t) { }

}
