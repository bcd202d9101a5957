/*
 * Restores the shared statics one by one, so a new variable needs a line here that matches its
 * initial value in the header.
 */
#include "shell/GameVariables.h"

namespace reef {

void GameVariables::Reset() {
    IS_SOUND = true;
    LANGUAGE = ENGLISH;
    STAGE_DURATION = 180.0f;
    STAGE_TUTORIAL_DURATION = 30.0f;
    STAGE_CHANGE_DURATION = 4.0f;
    FISH_COLLECTION.fill(0);
    IS_LOAD_SHOP = false;
    IS_LOAD_RATING = false;
    IS_KEEP_OBJECT = false;
    IS_LOAD_DIALOG = false;
    IS_LOAD_TUTORIAL = false;
    IS_LOAD_WAVE = false;
}

}  // namespace reef
