// Placeholder translation unit until the first game source lands.
