# Reads back what a PDF says about itself, with pikepdf (libqpdf) as an independent reader: the
# information dictionary, the document language, the XMP metadata, the output intents, whether the
# fonts are embedded and whether anything is transparent. Prints one JSON object.
import json
import sys

import pikepdf


def text(value):
    if isinstance(value, str):
        return value
    try:
        return "|".join(sorted(str(v) for v in value))
    except TypeError:
        return str(value)


pdf = pikepdf.open(sys.argv[1])
facts = {"version": pdf.pdf_version}
facts["info"] = {str(k)[1:]: str(v) for k, v in pdf.docinfo.items()}
facts["lang"] = str(pdf.Root.get("/Lang", ""))
meta = pdf.open_metadata(set_pikepdf_as_editor=False, update_docinfo=False)
keys = ["dc:title", "dc:description", "dc:creator", "dc:language", "xmp:CreatorTool", "xmp:CreateDate",
        "xmp:ModifyDate", "pdf:Producer"]
facts["xmp"] = {k: text(meta.get(k, "")) for k in keys}
facts["pdfa"] = meta.pdfa_status
facts["metadataFiltered"] = "/Metadata" in pdf.Root and "/Filter" in pdf.Root.Metadata
facts["intents"] = [{"S": str(o.S), "N": int(o.DestOutputProfile.N), "profileBytes": len(o.DestOutputProfile.read_bytes()),
                     "condition": str(o.OutputConditionIdentifier)} for o in pdf.Root.get("/OutputIntents", [])]
facts["id"] = "/ID" in pdf.trailer
fonts, transparency = [], []
for obj in pdf.objects:
    d = obj.stream_dict if isinstance(obj, pikepdf.Stream) else obj
    if not isinstance(d, pikepdf.Dictionary):
        continue
    if d.get("/Type") == "/FontDescriptor":
        fonts.append(any(k in d for k in ("/FontFile", "/FontFile2", "/FontFile3")))
    if "/SMask" in d and str(d.SMask) != "/None":
        transparency.append("SMask")
    for key in ("/CA", "/ca"):
        if key in d and float(d[key]) < 1:
            transparency.append(key)
    if "/Group" in d and isinstance(d.Group, pikepdf.Dictionary) and d.Group.get("/S") == "/Transparency":
        transparency.append("Group")
facts["fontsEmbedded"] = fonts
facts["transparency"] = transparency
print(json.dumps(facts))
