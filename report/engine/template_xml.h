#pragma once
// Templates as XML files of our own format:
//
//   <report format="1" name="商品销售单">
//     <page paper="A4" width="210" height="297" margins="10 10 10 10" offset="0 0"/>
//     <variables><variable name="title">商品销售单</variable></variables>
//     <band kind="masterData" height="6" dataset="frxDBDataset1" rowsPerPage="10">
//       <text x="0" y="0" width="30" height="6" frame="ltrb">[frxDBDataset1."g_name"]</text>
//       <line .../> <rect .../> <picture ...>base64 data</picture> <barcode ...>data</barcode>
//     </band>
//   </report>
//
// Attributes that hold their default value are left out when saving; loading what was saved
// gives the same template.

#include "report/engine/template.h"

#include <QString>

namespace report {

QString templateToXml(const Template& t);
// False, with a message, when the text is not a template of this format.
bool templateFromXml(const QString& xml, Template& t, QString* error = nullptr);

bool loadTemplateFile(const QString& fileName, Template& t, QString* error = nullptr);
bool saveTemplateFile(const QString& fileName, const Template& t, QString* error = nullptr);

}  // namespace report
