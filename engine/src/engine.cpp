// zevrali_engine bundles the engine's module libraries; this unit only gives
// the bundle a translation unit of its own.
namespace engine {
const char* engineName() { return "zevrali-engine"; }
}  // namespace engine
