/*
 * Reads the bytes of an EFD file into numbered lines of fields and holds them to the layout,
 * gathering each fault as a text instead of stopping at the first. One object carries the run: its
 * lines feed the structure, the record counts and the cross-references, and are then grouped by
 * document for the checks of values and of the tax assessment. Each step leans on the ones before
 * it, as the layout version, the period and the document groups are filled in along the way. The
 * parsing and formatting helpers at the end are shared with those later checks, which work in
 * whole cents to avoid rounding.
 */
#include "testsupport/ConferenciaSped.h"

#include "testsupport/ConferenciaSpedLinhas.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QList>
#include <QSet>
#include <optional>

namespace pellurix::teste {

namespace {

// Fields of each record, REG included, as the Guia Prático lists them in its latest layout.
const QHash<QString, int>& camposPorRegistro()
{
    // Built once, on the first call. A record missing from this table is reported as unknown, so
    // supporting a new one starts here. The counts are those of the newest version; camposNaVersao
    // takes off what older versions lack.
    static const QHash<QString, int> campos {
        { QStringLiteral("0000"), 15 },
        { QStringLiteral("0001"), 2 },
        { QStringLiteral("0005"), 10 },
        { QStringLiteral("0015"), 3 },
        { QStringLiteral("0100"), 14 },
        { QStringLiteral("0150"), 13 },
        { QStringLiteral("0190"), 3 },
        { QStringLiteral("0200"), 13 },
        { QStringLiteral("0400"), 3 },
        { QStringLiteral("0500"), 7 },
        { QStringLiteral("0990"), 2 },
        { QStringLiteral("B001"), 2 },
        { QStringLiteral("B990"), 2 },
        { QStringLiteral("C001"), 2 },
        { QStringLiteral("C100"), 29 },
        { QStringLiteral("C170"), 38 },
        { QStringLiteral("C190"), 12 },
        { QStringLiteral("C990"), 2 },
        { QStringLiteral("D001"), 2 },
        { QStringLiteral("D990"), 2 },
        { QStringLiteral("E001"), 2 },
        { QStringLiteral("E100"), 3 },
        { QStringLiteral("E110"), 15 },
        { QStringLiteral("E116"), 10 },
        { QStringLiteral("E200"), 4 },
        { QStringLiteral("E210"), 15 },
        { QStringLiteral("E250"), 10 },
        { QStringLiteral("E990"), 2 },
        { QStringLiteral("G001"), 2 },
        { QStringLiteral("G990"), 2 },
        { QStringLiteral("H001"), 2 },
        { QStringLiteral("H990"), 2 },
        { QStringLiteral("K001"), 2 },
        { QStringLiteral("K990"), 2 },
        { QStringLiteral("1001"), 2 },
        { QStringLiteral("1010"), 14 },
        { QStringLiteral("1990"), 2 },
        { QStringLiteral("9001"), 2 },
        { QStringLiteral("9900"), 3 },
        { QStringLiteral("9990"), 2 },
        { QStringLiteral("9999"), 2 },
    };
    return campos;
}

// The layout's version table (COD_VER and the first period it applies to).
const QList<std::pair<int, QDate>>& tabelaVersoes()
{
    // Must stay in ascending order of date, because versaoDoInicio keeps the last entry that
    // matches.
    static const QList<std::pair<int, QDate>> tabela { { 1, QDate(2008, 1, 1) }, { 2, QDate(2009, 1, 1) },
        { 3, QDate(2010, 1, 1) }, { 4, QDate(2010, 7, 1) }, { 5, QDate(2011, 1, 1) }, { 6, QDate(2012, 1, 1) },
        { 7, QDate(2012, 7, 1) }, { 8, QDate(2014, 1, 1) }, { 9, QDate(2015, 1, 1) }, { 10, QDate(2016, 1, 1) },
        { 11, QDate(2017, 1, 1) }, { 12, QDate(2018, 1, 1) }, { 13, QDate(2019, 1, 1) }, { 14, QDate(2020, 1, 1) },
        { 15, QDate(2021, 1, 1) }, { 16, QDate(2022, 1, 1) }, { 17, QDate(2023, 1, 1) }, { 18, QDate(2024, 1, 1) },
        { 19, QDate(2025, 1, 1) }, { 20, QDate(2026, 1, 1) } };
    return tabela;
}

// The last version already in force on the given day: 15/08/2012 passes entries 1 to 7 and gives
// 7. An invalid date, or one before 2008, gives 0, which confereEstrutura takes as no version at
// all.
int versaoDoInicio(const QDate& inicio)
{
    int versao = 0;
    for (const auto& [numero, desde] : tabelaVersoes())
        if (inicio.isValid() && desde <= inicio)
            versao = numero;
    return versao;
}

// Records and fields that came with later versions: block K and 1010 (2016), CEST in 0200 (2017), block B,
// VL_ABAT_NT in C170 and the GIAF indicators of 1010 (2019), 1010's restitution indicator (2020).
int camposNaVersao(const QString& reg, int versao, int campos)
{
    if (reg == QLatin1String("0200") && versao < 11)
        return campos - 1;
    if (reg == QLatin1String("C170") && versao < 13)
        return campos - 1;
    // With 14 fields in the table, 1010 is expected to have 10 up to version 12, 13 in version 13
    // and 14 from version 14 on.
    if (reg == QLatin1String("1010"))
        return versao < 13 ? campos - 4 : versao < 14 ? campos - 1 : campos;
    return campos;
}

// Tells only whether the version admits the record; whether the record exists at all is the
// table's matter. The version limits here must agree with those in blocosNaVersao, or a block
// would be demanded while its records are called unknown.
bool registroNaVersao(const QString& reg, int versao)
{
    if (reg.startsWith(QLatin1Char('B')))
        return versao >= 13;
    if (reg.startsWith(QLatin1Char('K')) || reg == QLatin1String("1010"))
        return versao >= 10;
    return true;
}

// The order of the list is the order the blocks must have in the file. Version 12, for example,
// gives 0, C, D, E, G, H, K, 1, 9, and version 13 puts B after 0.
QList<QChar> blocosNaVersao(int versao)
{
    QList<QChar> blocos { QLatin1Char('0') };
    if (versao >= 13)
        blocos << QLatin1Char('B');
    blocos << QLatin1Char('C') << QLatin1Char('D') << QLatin1Char('E') << QLatin1Char('G') << QLatin1Char('H');
    if (versao >= 10)
        blocos << QLatin1Char('K');
    blocos << QLatin1Char('1') << QLatin1Char('9');
    return blocos;
}

using efd::data;
using efd::Linha;

// The state of one reading, made for one file and used once. The methods must run in the order
// conferirArquivoSped calls them, since they pass results on through `arquivo` and `versao`.
class Conferencia {
public:
    QStringList faltas;
    efd::Arquivo arquivo;
    // Another name for the list inside `arquivo`, not a second list: lines appended here are the
    // ones the document and assessment checks see. The object should not be copied, as the copy's
    // reference would still point to the first one's list.
    QList<Linha>& linhas = arquivo.linhas;
    int versao = 0; // the layout version the file declares

    void falta(const QString& texto) { faltas.append(texto); }

    void leBytes(const QByteArray& conteudo)
    {
        if (conteudo.isEmpty()) {
            falta(QStringLiteral("arquivo vazio"));
            return;
        }
        if (!conteudo.endsWith("\r\n"))
            falta(QStringLiteral("a última linha não termina em CRLF"));
        // A file ending in a line feed leaves an empty last part, which is not a line and is
        // skipped below: "a\r\nb\r\n" splits into "a\r", "b\r" and "".
        const QList<QByteArray> partes = conteudo.split('\n');
        for (qsizetype i = 0; i < partes.size(); ++i) {
            QByteArray bruta = partes.at(i);
            if (i == partes.size() - 1 && bruta.isEmpty())
                break;
            const int numero = int(i + 1);
            // The CR is taken off before the "|" test, which would otherwise fail on lines that
            // are correctly ended.
            if (!bruta.endsWith('\r'))
                falta(QStringLiteral("linha %1 não termina em CRLF").arg(numero));
            else
                bruta.chop(1);
            if (bruta.contains('\r'))
                falta(QStringLiteral("linha %1 tem CR solto").arg(numero));
            confereLatin1(bruta, numero);
            // The size test catches a lone "|", which both starts and ends with the bar. A line
            // refused here is not kept, so the later counts of lines and records don't include it.
            if (!bruta.startsWith('|') || !bruta.endsWith('|') || bruta.size() < 2) {
                falta(QStringLiteral("linha %1 não está entre \"|\"").arg(numero));
                continue;
            }
            // The outer bars go before the split, or it would yield an extra empty field at each
            // end: "|E001|0|" becomes "E001" and "0".
            const QString texto = QString::fromLatin1(bruta.mid(1, bruta.size() - 2));
            linhas.append({ numero, texto.split(QLatin1Char('|')) });
        }
    }

    void confereLatin1(const QByteArray& bruta, int numero)
    {
        for (qsizetype i = 0; i < bruta.size(); ++i) {
            const auto b = static_cast<unsigned char>(bruta.at(i));
            const auto seguinte = i + 1 < bruta.size() ? static_cast<unsigned char>(bruta.at(i + 1)) : 0;
            // Three signs of a wrong encoding: the control codes 0x80 to 0x9F, those below 0x20,
            // and a pair shaped like a two-byte UTF-8 character. The pair is needed because "ã" in
            // UTF-8 is C3 A3, and both bytes are printable in ISO 8859-1 when taken alone. One
            // fault per line is enough, so the scan stops at the first.
            if ((b >= 0x80 && b <= 0x9F) || b < 0x20
                || (b >= 0xC2 && b <= 0xDF && seguinte >= 0x80 && seguinte <= 0xBF)) {
                falta(QStringLiteral("linha %1 tem caractere fora do ISO 8859-1 (ou texto em UTF-8)").arg(numero));
                return;
            }
        }
    }

    void confereEstrutura()
    {
        // The checks below take the first and last lines, which an empty list doesn't have.
        if (linhas.isEmpty())
            return;
        if (linhas.first().reg() != QLatin1String("0000"))
            falta(QStringLiteral("a primeira linha não é o 0000"));
        if (linhas.last().reg() != QLatin1String("9999"))
            falta(QStringLiteral("a última linha não é o 9999"));
        // The version the file declares must be its period's; its records are read by that version.
        const Linha& abertura0000 = linhas.first();
        const int esperada = versaoDoInicio(data(abertura0000.campo(4)));
        // "019" reads as 19; text that is not a number gives 0, which differs from any version in
        // the table.
        versao = abertura0000.campo(2).toInt();
        if (abertura0000.reg() == QLatin1String("0000") && (esperada == 0 || versao != esperada))
            falta(QStringLiteral("0000: COD_VER %1 não é o leiaute do período (%2)")
                      .arg(abertura0000.campo(2), QStringLiteral("%1").arg(esperada, 3, 10, QLatin1Char('0'))));
        for (const Linha& l : std::as_const(linhas)) {
            const auto campos = camposPorRegistro().constFind(l.reg());
            // Being known comes first: only a record found in the table goes on to the version
            // test and has a field count to compare.
            if (campos == camposPorRegistro().constEnd() || !registroNaVersao(l.reg(), versao)) {
                falta(QStringLiteral("linha %1: registro desconhecido %2").arg(l.numero).arg(l.reg()));
                continue;
            }
            const int esperados = camposNaVersao(l.reg(), versao, *campos);
            if (esperados != l.campos.size())
                falta(QStringLiteral("linha %1: registro %2 com %3 campos, o leiaute tem %4")
                          .arg(l.numero)
                          .arg(l.reg())
                          .arg(l.campos.size())
                          .arg(esperados));
        }
        // Blocks in their order, each opened by x001 and closed by x990.
        qsizetype pos = 1; // after 0000
        // `pos` walks the lines once, block by block. When a block doesn't open or close as it
        // should, the walk ends, because the position of the following blocks is then unknown and
        // would only bring misleading faults.
        for (const QChar bloco : blocosNaVersao(versao)) {
            const QString abertura = QString(bloco) + QStringLiteral("001");
            const QString fechamento = QString(bloco) + QStringLiteral("990");
            if (pos >= linhas.size() || linhas.at(pos).reg() != abertura) {
                falta(QStringLiteral("bloco %1 não começa pelo %2").arg(bloco).arg(abertura));
                return;
            }
            int contadas = bloco == QLatin1Char('0') ? 1 : 0; // 0000 counts in block 0
            // Counts the opening record and the body, leaving the closing one to be added below.
            // The 9999 also begins with "9", so it has to stop the loop explicitly when block 9
            // lacks its 9990. With E001, E100, E110 and E990 the loop counts 3, the closing makes
            // 4, and E990 must declare 4.
            while (pos < linhas.size() && linhas.at(pos).reg().front() == bloco && linhas.at(pos).reg() != fechamento
                && linhas.at(pos).reg() != QLatin1String("9999")) {
                ++contadas;
                ++pos;
            }
            if (pos >= linhas.size() || linhas.at(pos).reg() != fechamento) {
                falta(QStringLiteral("bloco %1 não termina pelo %2").arg(bloco).arg(fechamento));
                return;
            }
            ++contadas;
            const int declarado = linhas.at(pos).campo(2).toInt();
            const int esperado = bloco == QLatin1Char('9') ? contadas + 1 : contadas; // 9990 counts the 9999
            if (declarado != esperado)
                falta(QStringLiteral("%1 declara %2 linhas, o bloco tem %3")
                          .arg(fechamento)
                          .arg(declarado)
                          .arg(esperado));
            ++pos;
        }
        // After a well-formed block 9, `pos` rests on the 9999, which must be the last line.
        if (pos != linhas.size() - 1)
            falta(QStringLiteral("há linhas depois do bloco 9 além do 9999"));
        const int total = linhas.last().campo(2).toInt();
        if (linhas.last().reg() == QLatin1String("9999") && total != linhas.size())
            falta(QStringLiteral("9999 declara %1 linhas, o arquivo tem %2").arg(total).arg(linhas.size()));
    }

    // Compares two tallies by record: the lines really present and those the 9900 lines declare.
    // The 9900 lines and the 9999 count as records too, so they need 9900 lines of their own. On a
    // repeated declaration the last one is what gets compared.
    void confere9900()
    {
        QHash<QString, int> reais;
        QHash<QString, int> declarados;
        for (const Linha& l : std::as_const(linhas)) {
            ++reais[l.reg()];
            if (l.reg() == QLatin1String("9900")) {
                if (declarados.contains(l.campo(2)))
                    falta(QStringLiteral("9900 repete o registro %1").arg(l.campo(2)));
                declarados.insert(l.campo(2), l.campo(3).toInt());
            }
        }
        for (auto it = reais.cbegin(); it != reais.cend(); ++it) {
            // A record present has a count of at least 1, so the -1 for a missing declaration
            // can't match it; the message shows 0 in that case.
            if (declarados.value(it.key(), -1) != it.value())
                falta(QStringLiteral("9900 do registro %1 declara %2, o arquivo tem %3")
                          .arg(it.key())
                          .arg(declarados.value(it.key(), 0))
                          .arg(it.value()));
        }
        for (auto it = declarados.cbegin(); it != declarados.cend(); ++it) {
            if (!reais.contains(it.key()))
                falta(QStringLiteral("9900 declara o registro %1, que o arquivo não tem").arg(it.key()));
        }
    }

    // The registries of block 0 against the documents: every code a document names is listed, and every code
    // listed is named (the validator refuses what nothing uses).
    void confereReferencias()
    {
        QSet<QString> participantes, itens, unidades, naturezas;
        QSet<QString> participantesUsados, itensUsados, unidadesUsadas;
        // The first pass only collects the listed codes and the data of the 0000, so that the
        // second can check uses against complete sets wherever the records stand. The period, CNPJ
        // and state stored here also serve the document and assessment checks.
        for (const Linha& l : std::as_const(linhas)) {
            const QString reg = l.reg();
            if (reg == QLatin1String("0000")) {
                arquivo.inicio = data(l.campo(4));
                arquivo.fim = data(l.campo(5));
                arquivo.cnpj = l.campo(7);
                arquivo.uf = l.campo(9);
            } else if (reg == QLatin1String("0150")) {
                if (participantes.contains(l.campo(2)))
                    falta(QStringLiteral("0150 repete o COD_PART %1").arg(l.campo(2)));
                participantes.insert(l.campo(2));
            } else if (reg == QLatin1String("0200")) {
                itens.insert(l.campo(2));
                // The inventory unit of an item counts as a use, so a unit that no C170 names is
                // not reported as left over when an item has it.
                unidadesUsadas.insert(l.campo(6));
            } else if (reg == QLatin1String("0190"))
                unidades.insert(l.campo(2));
            else if (reg == QLatin1String("0400"))
                naturezas.insert(l.campo(2));
        }
        for (const Linha& l : std::as_const(linhas)) {
            const QString reg = l.reg();
            if (reg == QLatin1String("0200") && !l.campo(6).isEmpty() && !unidades.contains(l.campo(6)))
                falta(QStringLiteral("0200 %1: UNID_INV %2 não está no 0190").arg(l.campo(2), l.campo(6)));
            if (reg == QLatin1String("C100")) {
                participantesUsados.insert(l.campo(4));
                if (!l.campo(4).isEmpty() && !participantes.contains(l.campo(4)))
                    falta(QStringLiteral("C100 da NF %1: COD_PART %2 não está no 0150").arg(l.campo(8), l.campo(4)));
                const QDate doc = data(l.campo(10));
                const QDate es = data(l.campo(11));
                // The entry or exit date must lie within the period, both ends included; an empty
                // field is let through.
                if (!l.campo(11).isEmpty() && (!es.isValid() || es < arquivo.inicio || es > arquivo.fim))
                    falta(QStringLiteral("C100 da NF %1: DT_E_S fora do período").arg(l.campo(8)));
                // Only the end of the period limits the issue date, so a document issued in June
                // and entered in July passes in July's file.
                if (!l.campo(10).isEmpty() && (!doc.isValid() || doc > arquivo.fim))
                    falta(QStringLiteral("C100 da NF %1: DT_DOC depois do período").arg(l.campo(8)));
            } else if (reg == QLatin1String("C170")) {
                itensUsados.insert(l.campo(3));
                unidadesUsadas.insert(l.campo(6));
                if (!itens.contains(l.campo(3)))
                    falta(QStringLiteral("C170: COD_ITEM %1 não está no 0200").arg(l.campo(3)));
                if (!unidades.contains(l.campo(6)))
                    falta(QStringLiteral("C170: UNID %1 não está no 0190").arg(l.campo(6)));
                if (!l.campo(12).isEmpty() && !naturezas.contains(l.campo(12)))
                    falta(QStringLiteral("C170: COD_NAT %1 não está no 0400").arg(l.campo(12)));
            }
        }
        // Reports the listed codes that nothing used. They are sorted first because a QSet has no
        // fixed order, and the fault texts would otherwise change places from run to run.
        const auto semUso = [this](const char* reg, const QSet<QString>& listados, const QSet<QString>& usados) {
            QStringList sobra;
            for (const QString& codigo : listados)
                if (!usados.contains(codigo))
                    sobra << codigo;
            sobra.sort();
            for (const QString& codigo : std::as_const(sobra))
                falta(QStringLiteral("%1 %2 não é usado por nenhum registro").arg(QLatin1String(reg), codigo));
        };
        semUso("0150", participantes, participantesUsados);
        semUso("0200", itens, itensUsados);
        semUso("0190", unidades, unidadesUsadas);
    }

    // Each C100 with the C170 and C190 that follow it.
    void agrupaDocumentos()
    {
        // The documents hold pointers into `linhas`, so nothing may be added to or removed from
        // the list after this step. C170 and C190 go to the latest C100 above them; those that
        // come before any C100 belong to no document and are left out.
        for (const Linha& l : std::as_const(linhas)) {
            const QString reg = l.reg();
            if (reg == QLatin1String("C100"))
                arquivo.documentos.append({ &l, {}, {} });
            else if (reg == QLatin1String("C170") && !arquivo.documentos.isEmpty())
                arquivo.documentos.last().c170.append(&l);
            else if (reg == QLatin1String("C190") && !arquivo.documentos.isEmpty())
                arquivo.documentos.last().c190.append(&l);
        }
    }
};

} // namespace

namespace efd {

// Decides which checks a document gets: with these situations its values are verified and enter
// the assessment, while with the others it must carry no values.
bool Documento::comValores() const
{
    static const QStringList comValores { QStringLiteral("00"), QStringLiteral("01"), QStringLiteral("06"),
        QStringLiteral("07"), QStringLiteral("08") };
    return comValores.contains(situacao());
}

QString Documento::nome() const
{
    return QStringLiteral("NF %1").arg(c100->campo(8));
}

// In file order. The pointers lead into this object's own list and last only as long as it is
// unchanged.
QList<const Linha*> Arquivo::doTipo(const QString& reg) const
{
    QList<const Linha*> achadas;
    for (const Linha& l : linhas)
        if (l.reg() == reg)
            achadas << &l;
    return achadas;
}

// Reads a decimal with a comma as whole cents: "1234,5" gives 1234 and "50", so 123450. Empty text
// is 0, and text that is not a number gives nullopt. Decimals past the second are cut, not
// rounded: "1,239" gives 123. Rates go through here as well, so 18,00 % becomes 1800.
std::optional<long long> centavos(const QString& texto)
{
    if (texto.isEmpty())
        return 0;
    // The sign is set aside first because "-0" parses as plain 0: "-0,05" would come out as 5
    // instead of -5.
    const bool negativo = texto.startsWith(QLatin1Char('-'));
    const QString numero = negativo ? texto.mid(1) : texto;
    const qsizetype virgula = numero.indexOf(QLatin1Char(','));
    const QString inteira = virgula < 0 ? numero : numero.left(virgula);
    QString fracao = virgula < 0 ? QString() : numero.mid(virgula + 1);
    bool ok = false;
    const long long reais = inteira.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    // Padding and then cutting brings the fraction to two digits: "" becomes "00", "5" becomes
    // "50".
    fracao = (fracao + QStringLiteral("00")).left(2);
    const long long cents = fracao.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return (negativo ? -1 : 1) * (reais * 100 + cents);
}

// A field that can't be read counts as 0, just as an empty one does; a caller that must tell them
// apart needs centavos.
long long valor(const Linha& linha, int campo)
{
    return centavos(linha.campo(campo)).value_or(0);
}

// Empty text or an impossible day such as "31022025" gives an invalid QDate, so callers test
// isValid before relying on it.
QDate data(const QString& texto)
{
    return QDate::fromString(texto, QStringLiteral("ddMMyyyy"));
}

// The inverse of centavos, for the fault texts. The sign is written apart because -5 / 100 is 0 in
// integers and would lose it; this way -5 gives "-0,05".
QString reais(long long centavos)
{
    const QString sinal = centavos < 0 ? QStringLiteral("-") : QString();
    const long long absoluto = centavos < 0 ? -centavos : centavos;
    return sinal + QString::number(absoluto / 100) + QLatin1Char(',')
        + QString::number(absoluto % 100).rightJustified(2, QLatin1Char('0'));
}

} // namespace efd

QStringList conferirArquivoSped(const QByteArray& conteudo)
{
    // The order is fixed: the bytes give the lines, the structure check sets the version, the
    // references fill in the period and the CNPJ, and the grouping makes the documents that the
    // last two checks go through. A fault in one step doesn't keep the next ones from running, so
    // one mistake in the file may bring several texts.
    Conferencia c;
    c.leBytes(conteudo);
    c.confereEstrutura();
    c.confere9900();
    c.confereReferencias();
    c.agrupaDocumentos();
    efd::conferirDocumentos(c.arquivo, c.faltas);
    efd::conferirApuracao(c.arquivo, c.faltas);
    return c.faltas;
}

QStringList conferirArquivoSpedEm(const QString& caminho)
{
    QFile f(caminho);
    // A file that can't be opened is itself a fault, so that it is not mistaken for one that
    // passed with an empty list.
    if (!f.open(QIODevice::ReadOnly))
        return { QStringLiteral("arquivo %1 não abre").arg(caminho) };
    return conferirArquivoSped(f.readAll());
}

} // namespace pellurix::teste
