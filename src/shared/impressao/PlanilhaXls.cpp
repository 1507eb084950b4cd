/*
 * Turns a Planilha into the bytes of an .XLS file, all in memory. Gera_Planilha_Xls first has
 * pastaDeTrabalho write the workbook stream, the global records followed by the one sheet, and
 * then has arquivoComposto pad that stream to whole sectors and wrap it in header, directory and
 * sector table. Bytes is the buffer for all of this, and registro puts id and length in front of a
 * record's body. Offsets and sector numbers are worked out from sizes already known, so the order
 * of the writes is part of the format.
 */
#include "shared/impressao/PlanilhaXls.h"

#include <QtEndian>
#include <algorithm>
#include <map>

namespace pellurix {

namespace {

// Little-endian record builder.
class Bytes {
public:
    Bytes& u8(quint8 v)
    {
        m_dados.append(static_cast<char>(v));
        return *this;
    }
    Bytes& u16(quint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        m_dados.append(b, 2);
        return *this;
    }
    Bytes& u32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        m_dados.append(b, 4);
        return *this;
    }
    Bytes& utf16(const QString& texto)
    {
        for (const QChar c : texto)
            u16(c.unicode());
        return *this;
    }
    Bytes& bytes(const QByteArray& b)
    {
        m_dados.append(b);
        return *this;
    }
    const QByteArray& dados() const { return m_dados; }
    qsizetype tamanho() const { return m_dados.size(); }

private:
    QByteArray m_dados;
};

// The length counts the body alone, without the four bytes of id and length. It is a 16-bit field;
// the longest body built here is a LABEL of 255 characters, 6 + 3 + 510 = 519 bytes.
void registro(Bytes& fluxo, quint16 id, const Bytes& corpo)
{
    fluxo.u16(id).u16(static_cast<quint16>(corpo.tamanho())).bytes(corpo.dados());
}

Bytes bof(quint16 tipo)
{
    Bytes b;
    b.u16(0x0600).u16(tipo).u16(0x0DBB).u16(0x07CC).u32(0).u32(6);
    return b;
}

// A string of a record: 8-bit or 16-bit length, then the flag byte (1: UTF-16) and the characters.
Bytes textoUnicode(const QString& texto, bool comprimento16)
{
    // The length is in UTF-16 units and is cast down to its field, so callers cut the text first:
    // in the 8-bit form, more than 255 units would wrap.
    Bytes b;
    if (comprimento16)
        b.u16(static_cast<quint16>(texto.size()));
    else
        b.u8(static_cast<quint8>(texto.size()));
    b.u8(1).utf16(texto);
    return b;
}

constexpr quint16 kXfCelula = 15; // after the fifteen style XFs Excel expects

QByteArray pastaDeTrabalho(const Planilha& planilha)
{
    // Workbook globals; the sheet's offset goes into BOUNDSHEET once known.
    Bytes globais;
    registro(globais, 0x0809, bof(0x0005));
    registro(globais, 0x0042, Bytes().u16(1200)); // CODEPAGE: UTF-16
    registro(globais, 0x003D,
        Bytes().u16(0).u16(0).u16(0x4000).u16(0x2000).u16(0x0038).u16(0).u16(0).u16(1).u16(0x0258)); // WINDOW1
    for (int i = 0; i < 5; ++i) {
        Bytes fonte;
        fonte.u16(200).u16(0).u16(0x7FFF).u16(400).u16(0).u8(0).u8(0).u8(0).u8(0).bytes(
            textoUnicode(QStringLiteral("Arial"), false).dados());
        registro(globais, 0x0031, fonte);
    }
    const auto xf = [&globais](quint16 tipoEPai, quint8 atributos) {
        Bytes b;
        b.u16(0).u16(0).u16(tipoEPai).u8(0x20).u8(0).u8(0).u8(atributos).u32(0).u32(0).u16(0x20C0);
        registro(globais, 0x00E0, b);
    };
    for (int i = 0; i < 15; ++i)
        xf(0xFFF5, 0xF4);
    // The sixteenth XF written, hence index 15, the kXfCelula that columns and cells refer to.
    // Another XF added before it would shift that index.
    xf(0x0001, 0x00);
    registro(globais, 0x0293, Bytes().u16(0x8000).u8(0).u8(0xFF)); // STYLE "Normal"
    const QString nome = planilha.nome.left(31);
    // Taken before the record is written. The offset field follows the record's id and length, so
    // it lies at this position + 4, where it is filled in at the end.
    const qsizetype posicaoBoundsheet = globais.tamanho();
    registro(globais, 0x0085, Bytes().u32(0).u8(0).u8(0).bytes(textoUnicode(nome, false).dados()));
    registro(globais, 0x000A, Bytes());

    // Cells in row and column order, one text per place.
    std::map<std::pair<int, int>, QString> celulas;
    for (const CelulaPlanilha& c : planilha.celulas) {
        // BIFF8 has 65536 rows and 256 columns; a cell outside them is dropped.
        if (c.linha < 0 || c.linha > 65535 || c.coluna < 0 || c.coluna > 255)
            continue;
        QString& texto = celulas[{ c.linha, c.coluna }];
        // Two texts for one place are joined in list order: "Total" and "10,00" become "Total
        // 10,00".
        texto = texto.isEmpty() ? c.texto : texto + QLatin1Char(' ') + c.texto;
    }
    // Starting at -1 gives an empty sheet 0 rows and 0 columns, since DIMENSIONS takes the last
    // index plus one.
    int ultimaLinha = -1;
    int ultimaColuna = -1;
    for (const auto& [lugar, texto] : celulas) {
        ultimaLinha = std::max(ultimaLinha, lugar.first);
        ultimaColuna = std::max(ultimaColuna, lugar.second);
    }

    Bytes folha;
    registro(folha, 0x0809, bof(0x0010));
    for (int c = 0; c < std::min<qsizetype>(planilha.largurasColunas.size(), 256); ++c) {
        // Width in 1/256 of the width of a "0" of the default font (about 1.9 mm in Arial 10).
        const qreal mm = planilha.largurasColunas.at(c);
        // 19 mm gives 19 / 1.9 * 256 = 2560, ten characters. Zero and negative widths are raised
        // to 256, one character, and the upper bound keeps the cast within 16 bits.
        const auto largura = static_cast<quint16>(std::clamp(mm / 1.9 * 256.0, 256.0, 65535.0));
        registro(folha, 0x007D,
            Bytes()
                .u16(static_cast<quint16>(c))
                .u16(static_cast<quint16>(c))
                .u16(largura)
                .u16(kXfCelula)
                .u16(0)
                .u16(0)); // COLINFO
    }
    registro(folha, 0x0200,
        Bytes()
            .u32(0)
            .u32(static_cast<quint32>(ultimaLinha + 1))
            .u16(0)
            .u16(static_cast<quint16>(ultimaColuna + 1))
            .u16(0)); // DIMENSIONS
    for (const auto& [lugar, texto] : celulas) {
        Bytes label;
        label.u16(static_cast<quint16>(lugar.first)).u16(static_cast<quint16>(lugar.second)).u16(kXfCelula);
        label.bytes(textoUnicode(texto.left(255), true).dados()); // a LABEL holds 255 characters at most
        registro(folha, 0x0204, label);
    }
    registro(folha, 0x023E, Bytes().u16(0x06B6).u16(0).u16(0).u16(0x40).u16(0).u16(0).u16(0).u32(0)); // WINDOW2
    registro(folha, 0x000A, Bytes());

    QByteArray fluxo = globais.dados();
    // The length of the globals is the offset of the sheet's first record, because the sheet is
    // appended right behind them.
    qToLittleEndian(static_cast<quint32>(fluxo.size()), fluxo.data() + posicaoBoundsheet + 4);
    return fluxo + folha.dados();
}

constexpr quint32 kFimCadeia = 0xFFFFFFFE;
constexpr quint32 kSetorFat = 0xFFFFFFFD;
constexpr quint32 kLivre = 0xFFFFFFFF;
constexpr int kSetor = 512;

Bytes entradaDiretorio(const QString& nome, quint8 tipo, quint32 filho, quint32 inicio, quint32 tamanho)
{
    Bytes e;
    QByteArray nomeUtf16(64, '\0');
    for (int i = 0; i < nome.size() && i < 31; ++i)
        qToLittleEndian(static_cast<quint16>(nome.at(i).unicode()), nomeUtf16.data() + 2 * i);
    e.bytes(nomeUtf16);
    // The length is in bytes and includes the terminating null: "Workbook" has (8 + 1) * 2 = 18.
    // An unused entry has 0.
    e.u16(nome.isEmpty() ? 0 : static_cast<quint16>((nome.size() + 1) * 2));
    e.u8(tipo).u8(1); // black
    e.u32(kLivre).u32(kLivre).u32(filho);
    e.bytes(QByteArray(16, '\0')).u32(0).u32(0).u32(0).u32(0).u32(0);
    e.u32(inicio).u32(tamanho).u32(0);
    return e;
}

// The stream as the only stream "Workbook" of a compound file (512-byte sectors). Streams under 4096
// bytes would belong to the mini stream; the workbook is padded to that size instead, as Excel accepts.
QByteArray arquivoComposto(QByteArray fluxo)
{
    const qsizetype tamanho = std::max<qsizetype>(4096, (fluxo.size() + kSetor - 1) / kSetor * kSetor);
    fluxo.append(QByteArray(tamanho - fluxo.size(), '\0'));
    const auto setoresDados = static_cast<quint32>(tamanho / kSetor);
    // The table also needs entries for the directory and for its own sectors, so it is grown until
    // it covers them. 126 data sectors fit in one table sector (126 + 1 + 1 = 128); 127 need two.
    quint32 setoresFat = 1;
    while (setoresFat * (kSetor / 4) < setoresDados + 1 + setoresFat)
        ++setoresFat;
    // The header lists at most 109 table sectors, which caps the stream at 13842 sectors, about 7
    // MB. A longer one yields an empty array, which callers must test for.
    if (setoresFat > 109)
        return {};
    // Sectors are numbered from the end of the header: data from 0, then the directory, then the
    // table. The final concatenation must keep this order.
    const quint32 setorDiretorio = setoresDados;

    Bytes cabecalho;
    cabecalho.bytes(QByteArray::fromHex("D0CF11E0A1B11AE1")).bytes(QByteArray(16, '\0'));
    cabecalho.u16(0x003E).u16(0x0003).u16(0xFFFE).u16(9).u16(6).bytes(QByteArray(6, '\0'));
    cabecalho.u32(0).u32(setoresFat).u32(setorDiretorio).u32(0).u32(4096).u32(kFimCadeia).u32(0).u32(kFimCadeia).u32(0);
    for (quint32 i = 0; i < 109; ++i)
        cabecalho.u32(i < setoresFat ? setorDiretorio + 1 + i : kLivre);

    Bytes diretorio;
    diretorio.bytes(entradaDiretorio(QStringLiteral("Root Entry"), 5, 1, kFimCadeia, 0).dados());
    diretorio.bytes(entradaDiretorio(QStringLiteral("Workbook"), 2, kLivre, 0, static_cast<quint32>(tamanho)).dados());
    diretorio.bytes(entradaDiretorio({}, 0, kLivre, 0, 0).dados());
    diretorio.bytes(entradaDiretorio({}, 0, kLivre, 0, 0).dados());

    Bytes fat;
    for (quint32 i = 0; i < setoresDados; ++i)
        fat.u32(i + 1 < setoresDados ? i + 1 : kFimCadeia);
    fat.u32(kFimCadeia); // the directory
    for (quint32 i = 0; i < setoresFat; ++i)
        fat.u32(kSetorFat);
    while (fat.tamanho() < static_cast<qsizetype>(setoresFat) * kSetor)
        fat.u32(kLivre);

    return cabecalho.dados() + fluxo + diretorio.dados() + fat.dados();
}

} // namespace

QByteArray Gera_Planilha_Xls(const Planilha& planilha)
{
    return arquivoComposto(pastaDeTrabalho(planilha));
}

} // namespace pellurix
