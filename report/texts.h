#pragma once
// What the report engine and its printer output tell the caller when a template or a print
// fails, one constant per text. The name of the file, region or printer follows the text.

namespace report {

// Templates.
inline constexpr char16_t kNotATemplate[] = u"不是报表模板";
inline constexpr char16_t kUnknownRegion[] = u"未知的报表区域：";
inline constexpr char16_t kTemplateMalformed[] = u"报表模板格式错误：";
inline constexpr char16_t kTemplateMissing[] = u"报表模板文件不存在：";
inline constexpr char16_t kTemplateNotSaved[] = u"报表模板文件不能保存：";

// Output.
inline constexpr char16_t kCannotWriteFile[] = u"不能写入文件：";
inline constexpr char16_t kNoPrinterInstalled[] = u"系统中没有安装打印机！";
inline constexpr char16_t kPrinterNotFound[] = u"找不到打印机：";
inline constexpr char16_t kPrintFailed[] = u"打印失败：";

}  // namespace report
