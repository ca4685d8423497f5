/* Preloaded into the window test of the sanitize build. A system library
 * unloaded before exit (SDL lets go of D-Bus, Mesa of its GL driver) takes
 * its globals with it: what they held is then reported as leaked, from a
 * module LeakSanitizer can no longer name, so no suppression could ever
 * match it. With dlclose() a no-op every library stays loaded to the end;
 * leaks of our own code are reported as before. */
int dlclose(void* handle) {
  (void)handle;
  return 0;
}
