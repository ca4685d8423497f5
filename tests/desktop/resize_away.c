/* Takes the keyboard focus away from a window (to a small window of its
   own, as another program would), resizes that window while it is away, and
   says how much of it was left unpainted: the share of its pixels that are
   pure black, which none of the game's art is. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: resize_away WINDOW_ID WIDTH HEIGHT\n");
    return 2;
  }
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "resize_away: no display\n");
    return 1;
  }
  const Window game = (Window)strtoul(argv[1], NULL, 0);
  const unsigned w = (unsigned)atoi(argv[2]), h = (unsigned)atoi(argv[3]);
  const Window other = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
  XMapWindow(d, other);
  XSync(d, False);
  usleep(200000);
  XSetInputFocus(d, other, RevertToParent, CurrentTime);
  XSync(d, False);
  usleep(500000);
  XMoveResizeWindow(d, game, 0, 0, w, h);
  XSync(d, False);
  usleep(1500000);
  XImage* im = XGetImage(d, game, 0, 0, w, h, AllPlanes, ZPixmap);
  if (!im) {
    fprintf(stderr, "resize_away: can't read the window\n");
    return 1;
  }
  unsigned long black = 0;
  for (unsigned y = 0; y < h; ++y)
    for (unsigned x = 0; x < w; ++x) black += (XGetPixel(im, (int)x, (int)y) & 0xffffff) == 0;
  printf("%lu\n", black * 100 / ((unsigned long)w * h));
  XDestroyImage(im);
  XCloseDisplay(d);
  return 0;
}
