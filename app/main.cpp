#include "engine/app/Log.h"

int main() {
    engine::Log::Info("Reefshot");
    return 0;
}
