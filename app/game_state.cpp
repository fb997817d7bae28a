#include "app/game_state.h"

int requestVideoItemIndex = 1;

bool IsBannerShow = false;
bool isAvail = false;

// Build settings (compile definitions).
const char* AppActivityClassName = APP_ACTIVITY_CLASS_NAME;
const char* InternetClassName = INTERNET_CLASS_NAME;
