#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>

// Text functions of the writers and readers built on the XML document model, and the typed reading of
// an element's content. The code look-ups of these writers are the generic ones of tabelas/Enumerado.h.
namespace pellurix::dfe {

class TDfxXmlNode;
class TDfxXmlAttribute;

// Kinds of field content of the document-model writer and reader. The numbering is fixed.
enum class TDfxTipoCampo : uint8_t {
    txTexto,
    txInteiro,
    txInteiro64,
    txData,
    txDataHora,
    txDigitos,
    txDec2,
    txDec3,
    txDec4,
    txDec5,
    txDec6,
    txDec7,
    txDec8,
    txDec10,
    txHora,
    txDataCompacta,
    txHoraCompacta,
    txDataBR,
    txDataLeitura, // read only
    txLogico,
    txTextoBruto,
    txNumeroTexto,
    txDataMesDiaAno, // MM/DD/YYYY, read only
};

enum class TDfxTipoAmbiente : uint8_t { taProducao, taHomologacao };

// Accents removed (when asked), the five special characters escaped, double blanks collapsed (when
// asked), line breaks replaced (when asked), trimmed.
QString FiltrarTextoXML(bool retirarEspacos, const QString& texto, bool retirarAcentos = true,
    const QString& quebraLinha = QStringLiteral(";"), bool substituirQuebras = true);
QString RemoverIdentacao(const QString& xml);
QString EscaparMenorMaior(const QString& texto);
QString ReverterEscapes(const QString& texto);
QString IncluirCDATA(const QString& texto);
QString RemoverCDATA(const QString& texto);
// "<" + prefix and "</" + prefix become "<" and "</"; attribute prefixes stay.
QString RemoverPrefixos(const QString& xml, const QStringList& prefixos);
// The prefixes the tax authorities' answers are known to carry ("ns1:" ... "m:").
QString RemoverPrefixosDesnecessarios(const QString& xml);
// Line breaks, tabs, escaped carriage returns and doubly-escaped "<" and ">" removed; "<br>" becomes ";".
QString NormatizarXmlRetorno(const QString& xml);
QString AjustarTextoBooleano(const QString& texto); // "True" or "False"

QString ObterConteudoAtributo(const TDfxXmlAttribute* atributo);
// The element's trimmed content by kind: QString, int, qint64, Decimal, bool, QDateTime (date kinds) or
// QTime (time kinds). Empty content gives the empty text, 0, false or a null date. Offsets and
// fractions of a date-time are dropped: the value is the local time written.
QVariant ObterConteudoTag(const TDfxXmlNode* elemento, TDfxTipoCampo tipo);

QString TipoAmbienteToStr(TDfxTipoAmbiente ambiente);
// Raises EDfxDFeException for anything but "1" and "2".
TDfxTipoAmbiente StrToTipoAmbiente(const QString& texto);

} // namespace pellurix::dfe
