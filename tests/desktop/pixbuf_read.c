/* Reads pictures through gdk-pixbuf, as a GTK viewer does, at a chosen size:
 *   nap_pixbuf_read WIDTH HEIGHT OUTDIR FILE...
 * Each FILE read is written to OUTDIR/NAME.png; one line per file on standard output,
 * "ok NAME FORMAT WIDTHxHEIGHT" or "error NAME: WORDS". Exit 1 when any file failed.
 *   nap_pixbuf_read --type FILE...
 * prints "NAME TYPE" for each file: the content type GIO guesses from its bytes alone. */
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gio/gio.h>
#include <stdio.h>
#include <stdlib.h>

static int GuessTypes(int count, char** paths) {
  for (int i = 0; i < count; ++i) {
    gchar* data = NULL;
    gsize length = 0;
    if (!g_file_get_contents(paths[i], &data, &length, NULL)) {
      printf("%s unreadable\n", paths[i]);
      continue;
    }
    gchar* type = g_content_type_guess(NULL, (const guchar*)data, length < 4096 ? length : 4096,
                                       NULL);
    printf("%s %s\n", paths[i], type);
    g_free(type);
    g_free(data);
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc >= 2 && g_strcmp0(argv[1], "--type") == 0) return GuessTypes(argc - 2, argv + 2);
  if (argc < 5) {
    fprintf(stderr, "usage: %s WIDTH HEIGHT OUTDIR FILE...\n", argv[0]);
    return 2;
  }
  const int width = atoi(argv[1]);
  const int height = atoi(argv[2]);
  int failures = 0;
  for (int i = 4; i < argc; ++i) {
    gchar* name = g_path_get_basename(argv[i]);
    GError* error = NULL;
    GdkPixbufFormat* format = gdk_pixbuf_get_file_info(argv[i], NULL, NULL);
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file_at_scale(argv[i], width, height, FALSE, &error);
    if (pixbuf == NULL) {
      printf("error %s: %s\n", name, error != NULL ? error->message : "(no message)");
      g_clear_error(&error);
      ++failures;
    } else {
      gchar* out = g_strdup_printf("%s/%s.png", argv[3], name);
      if (!gdk_pixbuf_save(pixbuf, out, "png", &error, NULL)) {
        printf("error %s: cannot write %s: %s\n", name, out, error->message);
        g_clear_error(&error);
        ++failures;
      } else {
        gchar* format_name = format != NULL ? gdk_pixbuf_format_get_name(format) : NULL;
        printf("ok %s %s %dx%d\n", name, format_name != NULL ? format_name : "(unknown)",
               gdk_pixbuf_get_width(pixbuf), gdk_pixbuf_get_height(pixbuf));
        g_free(format_name);
      }
      g_free(out);
      g_object_unref(pixbuf);
    }
    g_free(name);
  }
  return failures == 0 ? 0 : 1;
}
