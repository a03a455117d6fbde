// Memory for the large pictures a window draws for itself at start.
#include "platform/PictureMemory.h"

#include <QPixmap>

#ifdef Q_OS_LINUX
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace PictureMemory {

namespace {

#ifdef Q_OS_LINUX
constexpr size_t HugePage = size_t(2) << 20;
// Below this a picture's page faults cost too little to be worth a mapping of its own.
constexpr size_t OwnMappingFrom = size_t(256) << 10;

struct Mapping
{
    void *start;
    size_t length;
};

void unmap(void *info)
{
    auto *mapping = static_cast<Mapping *>(info);
    munmap(mapping->start, mapping->length);
    delete mapping;
}

// Pixels mapped for the picture alone, or nullptr when the system refuses the mapping. A picture of
// at least one huge page starts on a huge-page boundary, so every whole huge page of it can be one;
// smaller pictures get ordinary pages, taken in one go.
uchar *mapPixels(size_t bytes, Mapping *&mapping)
{
    const size_t pageSize = size_t(sysconf(_SC_PAGESIZE));
    const size_t pageLength = (bytes + pageSize - 1) / pageSize * pageSize;
    if (bytes < HugePage) {
        void *start = mmap(nullptr, pageLength, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (start == MAP_FAILED)
            return nullptr;
        mapping = new Mapping{start, pageLength};
        return static_cast<uchar *>(start);
    }
    const size_t length = pageLength;
    // Map a huge page more than needed, then give back what lies before the boundary and after the picture.
    void *raw = mmap(nullptr, length + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const uintptr_t begin = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (begin + HugePage - 1) & ~(uintptr_t(HugePage) - 1);
    if (aligned > begin)
        munmap(raw, aligned - begin);
    const uintptr_t end = begin + length + HugePage;
    if (end > aligned + length)
        munmap(reinterpret_cast<void *>(aligned + length), end - (aligned + length));
    // Only advice: where the system has no huge pages to give, ordinary ones are used. The tail
    // past the last whole huge page stays in ordinary pages (rounding it up would cost memory);
    // they are taken in one go where the system knows how.
    madvise(reinterpret_cast<void *>(aligned), length, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
    madvise(reinterpret_cast<void *>(aligned), length, MADV_POPULATE_WRITE);
#endif
    mapping = new Mapping{reinterpret_cast<void *>(aligned), length};
    return reinterpret_cast<uchar *>(aligned);
}
#endif

} // namespace

QImage opaqueImage(QSize size)
{
    const QImage::Format format = QPixmap(1, 1).toImage().format();
#ifdef Q_OS_LINUX
    if (size.width() > 0 && size.height() > 0) {
        const int depth = QImage::toPixelFormat(format).bitsPerPixel();
        // Whole 32-bit words per line, as QImage lays out its own.
        const qsizetype bytesPerLine = ((qsizetype(size.width()) * depth + 31) / 32) * 4;
        const size_t bytes = size_t(bytesPerLine) * size_t(size.height());
        Mapping *mapping = nullptr;
        if (bytes >= OwnMappingFrom) {
            if (uchar *pixels = mapPixels(bytes, mapping)) {
                QImage image(pixels, size.width(), size.height(), bytesPerLine, format, unmap, mapping);
                if (!image.isNull())
                    return image;
                unmap(mapping);
            }
        }
    }
#endif
    QImage image(size, format);
    image.fill(0);
    return image;
}

} // namespace PictureMemory
