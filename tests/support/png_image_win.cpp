/*
 * Decodes PNG bytes held in memory into an RgbaImage through WIC. DecodePng holds a COM apartment
 * for the call, while Decode builds a factory, a memory stream over the span and a PNG decoder.
 * Decode then takes frame 0, converts it to 32-bit BGRA, checks its size, and hands it to
 * CopyRgba, which reorders the bytes to RGBA. Every failing step returns an empty RgbaImage.
 * Decode's ComRef locals go out of scope when it returns, before the apartment in DecodePng does.
 */
#include <windows.h>
// after windows.h, which it needs
#include <wincodec.h>

#include <utility>

#include "png_image.h"
#include "text/com_ownership.h"

namespace velmora {
namespace {

// 0x4000 is 16384 pixels per side. Larger images are refused, which keeps the buffer size and the
// stride below UINT's range.
constexpr UINT kMaxSide = 0x4000;

// Copies the source's rows of 32-bit pixels in WIC's BGRA order into RGBA.
RgbaImage CopyRgba(IWICBitmapSource* source, UINT width, UINT height) {
  RgbaImage out;
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  // At the largest allowed size, 16384 * 16384 * 4 bytes is 1 GiB, and the stride width * 4 is at
  // most 65536.
  out.pixels.resize(static_cast<std::size_t>(width) * height * 4);
  if (FAILED(source->CopyPixels(nullptr, width * 4, static_cast<UINT>(out.pixels.size()),
                                out.pixels.data())))
    return {};
  // Swapping bytes 0 and 2 of each 4-byte pixel turns B,G,R,A into R,G,B,A.
  for (std::size_t i = 0; i < out.pixels.size(); i += 4)
    std::swap(out.pixels[i], out.pixels[i + 2]);
  return out;
}

RgbaImage Decode(std::span<const std::uint8_t> png) {
  ComRef<IWICImagingFactory> factory;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IWICImagingFactory, reinterpret_cast<void**>(factory.out()))))
    return {};
  ComRef<IWICStream> stream;
  if (FAILED(factory->CreateStream(stream.out())) ||
      FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(png.data()),
                                          static_cast<DWORD>(png.size()))))
    return {};
  // Only a PNG is taken, whatever else WIC could read.
  ComRef<IWICBitmapDecoder> decoder;
  if (FAILED(factory->CreateDecoder(GUID_ContainerFormatPng, nullptr, decoder.out())) ||
      FAILED(decoder->Initialize(stream.get(), WICDecodeMetadataCacheOnDemand)))
    return {};
  ComRef<IWICBitmapFrameDecode> frame;
  ComRef<IWICFormatConverter> converter;
  // Converting to 32bpp BGRA puts any PNG pixel layout, such as palette, grey or 16-bit, into the
  // 4 bytes per pixel that CopyRgba assumes.
  if (FAILED(decoder->GetFrame(0, frame.out())) ||
      FAILED(factory->CreateFormatConverter(converter.out())) ||
      FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGRA,
                                   WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom)))
    return {};
  UINT naturalWidth = 0, naturalHeight = 0;
  if (FAILED(converter->GetSize(&naturalWidth, &naturalHeight)) || naturalWidth == 0 ||
      naturalHeight == 0 || naturalWidth > kMaxSide || naturalHeight > kMaxSide)
    return {};
  return CopyRgba(converter.get(), naturalWidth, naturalHeight);
}

}  // namespace

RgbaImage DecodePng(std::span<const std::uint8_t> png) {
  // The apartment lives until Decode has returned, so COM stays initialized on this thread while
  // WIC is used.
  ComApartment com;
  return Decode(png);
}

}  // namespace velmora
