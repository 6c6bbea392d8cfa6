// Placeholder translation unit until the headless backend lands.
namespace platform {}
