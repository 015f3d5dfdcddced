/* The floor for a whole-corpus load: read every file named on the command line into memory
 * with one read each and walk every byte through a 256-entry table. Nothing a decoder does can
 * cost less than this, so the vector load's time is quoted as a multiple of it. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

static uint8_t table[256];

int main(int argc, char** argv) {
  for (int i = 0; i < 256; ++i) table[i] = (uint8_t)((i * 167 + 13) & 0xFF);
  uint64_t sum = 0;
  uint64_t bytes = 0;
  int failed = 0;
  for (int i = 1; i < argc; ++i) {
    FILE* f = fopen(argv[i], "rb");
    if (f == NULL) {
      ++failed;
      continue;
    }
    fseek(f, 0, SEEK_END);
    const long size = ftell(f);
    fseek(f, 0, SEEK_SET);
    uint8_t* data = (uint8_t*)malloc(size > 0 ? (size_t)size : 1);
    const size_t got = data != NULL ? fread(data, 1, (size_t)(size > 0 ? size : 0), f) : 0;
    fclose(f);
    for (size_t k = 0; k < got; ++k) sum += table[data[k]];
    bytes += got;
    free(data);
  }
  printf("floor: %d files, %llu bytes, %d failed, checksum %llu\n", argc - 1,
         (unsigned long long)bytes, failed, (unsigned long long)sum);
  return failed == 0 ? 0 : 1;
}
