/*
 * Decodes PNG data into 8-bit straight-alpha RGBA with WIC. Each DecodePng holds a ComApartment
 * while Decode builds a factory, an in-memory stream, a PNG-only decoder and a format converter to
 * 32-bit BGRA; CopyRgba then swaps the bytes into RGBA order. The sized overload adds a Fant
 * scaler: there the converter yields premultiplied BGRA, and Unpremultiply restores straight
 * colours after the copy. Any failed step gives an empty image.
 */
#include <windows.h>
// after windows.h, which it needs
#include <wincodec.h>

#include <algorithm>

#include "app/png_image.h"
#include "text/win32_com.h"

namespace velmora {
namespace {

// The largest side accepted, 16384 pixels: a 16384 x 16384 image needs 1,073,741,824 bytes, so the
// stride and buffer size passed to CopyPixels stay within UINT.
constexpr UINT kMaxSide = 0x4000;

// Copies the source's rows of 32-bit pixels in WIC's BGRA order into RGBA.
RgbaImage CopyRgba(IWICBitmapSource* source, UINT width, UINT height) {
  RgbaImage out;
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.pixels.resize(static_cast<std::size_t>(width) * height * 4);
  // A null rectangle copies the whole source with rows of width * 4 bytes; a failed copy returns
  // an empty image, not a partly filled one.
  if (FAILED(source->CopyPixels(nullptr, width * 4, static_cast<UINT>(out.pixels.size()),
                                out.pixels.data())))
    return {};
  // Swaps bytes 0 and 2 of each pixel, turning B,G,R,A into R,G,B,A.
  for (std::size_t i = 0; i < out.pixels.size(); i += 4)
    std::swap(out.pixels[i], out.pixels[i + 2]);
  return out;
}

// Premultiplied colours back to straight ones.
void Unpremultiply(RgbaImage& image) {
  for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
    const int alpha = image.pixels[i + 3];
    // Alpha 0 would divide by zero, and alpha 255 leaves the colour unchanged. For example, a
    // premultiplied 64 at alpha 128 becomes (64 * 255 + 64) / 128 = 128. The min clamps a channel
    // that exceeds its alpha.
    if (alpha == 0 || alpha == 255) continue;
    for (int c = 0; c < 3; ++c)
      image.pixels[i + c] =
          static_cast<std::uint8_t>(std::min(255, (image.pixels[i + c] * 255 + alpha / 2) / alpha));
  }
}

// Decodes png; resamples it to width x height unless both are 0.
RgbaImage Decode(std::span<const std::uint8_t> png, UINT width, UINT height) {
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
  // Both sizes 0 means the natural size; any other size means scaling.
  const bool resample = width != 0 || height != 0;
  ComRef<IWICBitmapFrameDecode> frame;
  ComRef<IWICFormatConverter> converter;
  if (FAILED(decoder->GetFrame(0, frame.out())) ||
      FAILED(factory->CreateFormatConverter(converter.out())) ||
      FAILED(converter->Initialize(
          frame.get(), resample ? GUID_WICPixelFormat32bppPBGRA : GUID_WICPixelFormat32bppBGRA,
          WICBitmapDitherTypeNone, nullptr, 0.0, WICBitmapPaletteTypeCustom)))
    return {};
  UINT naturalWidth = 0, naturalHeight = 0;
  // An empty or oversized picture is refused before any buffer is sized from it.
  if (FAILED(converter->GetSize(&naturalWidth, &naturalHeight)) || naturalWidth == 0 ||
      naturalHeight == 0 || naturalWidth > kMaxSide || naturalHeight > kMaxSide)
    return {};
  if (!resample) return CopyRgba(converter.get(), naturalWidth, naturalHeight);

  ComRef<IWICBitmapScaler> scaler;
  if (FAILED(factory->CreateBitmapScaler(scaler.out())) ||
      FAILED(scaler->Initialize(converter.get(), width, height, WICBitmapInterpolationModeFant)))
    return {};
  RgbaImage out = CopyRgba(scaler.get(), width, height);
  // Only the scaled path converted to premultiplied colours, so only it is undone here.
  Unpremultiply(out);
  return out;
}

}  // namespace

RgbaImage DecodePng(std::span<const std::uint8_t> png) {
  // com outlives Decode's ComRef locals, which are destroyed when Decode returns and so release
  // their objects first.
  ComApartment com;
  return Decode(png, 0, 0);
}

RgbaImage DecodePng(std::span<const std::uint8_t> png, int width, int height) {
  // Sizes outside 1 to kMaxSide are refused. This keeps the casts to UINT exact and makes Decode
  // always take the scaling path.
  if (width < 1 || height < 1 || width > static_cast<int>(kMaxSide) ||
      height > static_cast<int>(kMaxSide))
    return {};
  ComApartment com;
  return Decode(png, static_cast<UINT>(width), static_cast<UINT>(height));
}

}  // namespace velmora
