# The subsystems, lowest first. A module may use only the modules listed in its DEPS.
#
#   engine_base     Application, Screen, Input, Resources, Log, WallClock (src/engine/app)
#   engine_async    Task<T> and its main-thread scheduler
#   engine_core     objects, components, transforms, scenes, time, timed calls, routines
#   engine_storage  PlayerPrefs over SQLite
#   engine_render   sprites, camera, animator, particles, the draw list
#   engine_ui       canvas, rect transforms, images, texts, buttons, event system
#   engine_tween    the tweening library
#   engine_physics  colliders and trigger contacts (Box2D collision module)
#   engine_audio    audio clips and sources (SDL_mixer)
#   platform        SDL2 window and headless backends, the frame driver
#   standin_*       stand-ins for the outside SDKs (src/platform/<name>)
#   sdk             the maker's SDK (namespace Ambrix): locator, observers, key-value store,
#                   layers, audio manager, platform bridge (src/sdk) and the analytics, remote
#                   configuration and log managers (src/sdk/analytics)
#   sdk_ads         ads manager, ad units, network bridges, campaigns (src/sdk/ads)
#   game            the game: shell, data, fish, cannon, progression, rewards
#   scenes          scene and template builders
reefshot_module(engine_base    DIRS engine/app     DEPS spdlog::spdlog PkgConfig::SDL2 nlohmann_json::nlohmann_json)
reefshot_module(engine_async   DIRS engine/async   DEPS engine_base)
reefshot_module(engine_core    DIRS engine/core engine/timing DEPS engine_base)
reefshot_module(engine_storage DIRS engine/storage DEPS engine_base SQLite::SQLite3)
reefshot_module(engine_render  DIRS engine/render  DEPS engine_core PkgConfig::PNG)
reefshot_module(engine_ui      DIRS engine/ui      DEPS engine_core engine_render)
reefshot_module(engine_tween   DIRS engine/tween   DEPS engine_core engine_render engine_ui)
reefshot_module(engine_physics DIRS engine/physics DEPS engine_core box2d::box2d)
reefshot_module(engine_audio   DIRS engine/audio   DEPS engine_core PkgConfig::SDL2)
reefshot_module(platform       DIRS platform/sdl platform/headless platform/host
                DEPS engine_core engine_async engine_render engine_ui engine_tween engine_physics
                     engine_audio engine_storage PkgConfig::SDL2)
reefshot_module(standin_common    DIRS platform/common    DEPS engine_core engine_async nlohmann_json::nlohmann_json)
reefshot_module(standin_android   DIRS platform/android   DEPS engine_core engine_async nlohmann_json::nlohmann_json)
reefshot_module(standin_firebase  DIRS platform/firebase  DEPS standin_common engine_core engine_async nlohmann_json::nlohmann_json)
reefshot_module(standin_appsflyer DIRS platform/appsflyer DEPS standin_common engine_core engine_async nlohmann_json::nlohmann_json)
reefshot_module(standin_admob     DIRS platform/admob     DEPS engine_core engine_async engine_ui engine_tween engine_render)
reefshot_module(standin_notifications DIRS platform/notifications DEPS engine_core nlohmann_json::nlohmann_json)
# The SDK foundation and its analytics, log and remote-configuration managers are one module:
# the key-value store logs through the log manager, and the managers use the foundation.
reefshot_module(sdk            FLAT_DIRS sdk DIRS sdk/analytics
                DEPS engine_core engine_async engine_storage engine_ui engine_tween engine_audio
                     standin_android standin_firebase standin_appsflyer nlohmann_json::nlohmann_json)
reefshot_module(sdk_ads        DIRS sdk/ads DEPS sdk standin_admob)
# The game itself: its folders use one another freely (the controller knows the fish pool, the
# fish report to the controller), so they form one module.
reefshot_module(game           DIRS shell data fish cannon progression rewards
                DEPS platform sdk_ads sdk standin_notifications)
reefshot_module(scenes         DIRS scenes DEPS game platform sdk_ads sdk standin_notifications)

add_library(reefshot_app_all INTERFACE)
target_link_libraries(reefshot_app_all INTERFACE scenes platform CLI11::CLI11 Threads::Threads)
