/*
 * Proves that the checker used by the SPED tests rejects defective files, in two ways. The first
 * test damages the bytes of a finished reference file, so its totals can go wrong too. The second
 * keeps a month as a list of lines, alters the list with small helpers and only then lets
 * comTotais add the closing records, so the counts agree and the defect is one of content. Both
 * first require the undamaged file to yield no complaint, then look for the expected reason among
 * the complaints.
 */
#include "testsupport/ConferenciaSped.h"

#include "sped/tests/GabaritoEfd.h"
#include "testsupport/Literais.h"

#include <QHash>
#include <gtest/gtest.h>

// The checker that gates the SPED tests: each corruption of a sound file is refused with its reason.
namespace pellurix::sped {
namespace {

using ::pellurix::teste::t;

QByteArray conferenciaGabarito()
{
    // The file format is one byte per character, so the corruptions below search and replace
    // Latin-1 bytes, not UTF-8 text.
    return t(kEscritorGabarito).toLatin1();
}

TEST(ConferenciaSped, RecusaCadaDefeitoDoArquivoComOMotivo)
{
    // Without this baseline, a complaint the sound file already draws could pass for the detection
    // of a defect.
    ASSERT_EQ(QStringList(), teste::conferirArquivoSped(conferenciaGabarito()));
    struct Caso {
        const char* nome;
        // Takes the file by value and returns the damaged copy, so defects do not pile up from
        // case to case.
        std::function<QByteArray(QByteArray)> estraga;
        const char* motivo;
    };
    // A replace that finds nothing returns the file unchanged; the checker then has no complaint
    // and the case fails, so a pattern that has gone stale shows up. In the UTF-8 case each
    // accented letter becomes two bytes, the second of which is a control code in ISO 8859-1.
    const QList<Caso> casos {
        { "contagem errada por um", [](QByteArray a) { return a.replace("|C990|5|", "|C990|6|"); },
            "C990 declara 6 linhas, o bloco tem 5" },
        { "sem o C990", [](QByteArray a) { return a.replace("|C990|5|\r\n", ""); }, "bloco C não termina pelo C990" },
        { "participante desconhecido", [](QByteArray a) { return a.replace("|C100|0|1|F7|01|", "|C100|0|1|F8|01|"); },
            "COD_PART F8 não está no 0150" },
        { "C190 um centavo acima",
            [](QByteArray a) {
                // 22,00 at 18 % is 3,96. One cent more leaves the line well formed, so only the
                // comparison with the C170 can catch it.
                return a.replace("|C190|000|1102|18,00|22,00|22,00|3,96|", "|C190|000|1102|18,00|22,00|22,00|3,97|");
            },
            "NF 123: soma dos C190 difere da soma dos C170" },
        { "linhas em LF", [](QByteArray a) { return a.replace("\r\n", "\n"); }, "linha 1 não termina em CRLF" },
        { "texto em UTF-8", [](QByteArray a) { return a.replace("A\xC7\xC3O", "A\xC3\x87\xC3\x83O"); },
            "linha 1 tem caractere fora do ISO 8859-1" },
        { "campo a menos", [](QByteArray a) { return a.replace("|0190|UN|UNIDADE|", "|0190|UN|"); },
            "registro 0190 com 2 campos, o leiaute tem 3" },
        { "9900 errado", [](QByteArray a) { return a.replace("|9900|C170|1|", "|9900|C170|2|"); },
            "9900 do registro C170 declara 2, o arquivo tem 1" },
        { "unidade desconhecida", [](QByteArray a) { return a.replace("|0190|UN|", "|0190|PC|"); },
            "UNID UN não está no 0190" },
        { "NF-e de compra sem chave",
            [](QByteArray a) { return a.replace("|C100|0|1|F7|01|", "|C100|0|1|F7|55|"); },
            "NF 123: C100 de modelo 55 sem CHV_NFE" },
        { "entrada fora do período",
            [](QByteArray a) { return a.replace("|05012024|05012024|22,00|", "|05012024|05022024|22,00|"); },
            "DT_E_S fora do período" },
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QStringList faltas = teste::conferirArquivoSped(caso.estraga(conferenciaGabarito()));
        // Searches the joined complaints instead of demanding exactly one, because a single change
        // can break several rules: taking out the C990 line also upsets the totals in block 9.
        EXPECT_TRUE(faltas.join(QLatin1Char('\n')).contains(t(caso.motivo)))
            << faltas.join(QLatin1Char('\n')).toStdString();
    }
}

// A month of a GO taxpayer in the layout of 2031 as the Guia Prático writes it: a purchase with its item, an
// NF-e of its own with ST it retained, a voided and a cancelled number, two NFC-e (one under ST), the ICMS to pay and
// the ST retained with their obligations. Written line by line here; `comTotais` closes its blocks.
QStringList conferenciaMesCompleto()
{
    // Closes both documents without values at the 30 bars of a C100. The voided number has nine
    // bars and an empty key before these, the cancelled one nine bars and its key, so each reaches
    // ten and then thirty.
    const QString vazios20 = QString(20, QLatin1Char('|'));
    // The figures depend on each other. Debits are 18,00 from note 10 plus 5,40 from the first
    // NFC-e, 23,40; less the purchase's 3,96 that leaves 19,44 for E110 and E116. Note 10 is worth
    // 100,00 plus 7,20 of ST, and those 7,20 return in E210 and E250. The purchase is 20,00 of
    // goods plus 2,00 of freight. Own numbers run 10, 11, 12 and 1, 2 without a gap. A change to
    // one value needs its counterparts changed too.
    return {
        t("|0000|020|0|01032031|31032031|LOJA DO MÊS LTDA|11222333000181||GO|105555555|5208707|||A|1|"),
        "|0001|0|",
        "|0150|C7|CLIENTE SETE|1058||12345678909||5300108||RUA DO CLIENTE|10||CENTRO|",
        "|0150|F9|FORNECEDOR NOVE|1058|11444777000161||105556667|5208707||RUA DO FORNECEDOR|0||CENTRO|",
        "|0190|UN|UNIDADE|",
        "|0200|P1|PRODUTO UM|||UN|00|73181500||||18,00||",
        "|B001|1|",
        "|C001|0|",
        "|C100|0|1|F9|55|00|1|500|52310311444777000161550010000005001000000507|05032031|05032031|22,00|0|0,00|0,00|"
        "20,00|2|2,00|0,00|0,00|22,00|3,96|0,00|0,00|0,00|0,00|0,00|0,00|0,00|",
        "|C170|1|P1||2,00000|UN|20,00|0,00|0|000|1102||22,00|18,00|3,96|0,00|0,00|0,00|0|||0,00|0,00|0,00|99|0,00|"
        "0,0000|0,000||0,00|99|0,00|0,0000|0,000||0,00||0,00|",
        "|C190|000|1102|18,00|22,00|22,00|3,96|0,00|0,00|0,00|0,00||",
        "|C100|1|0|C7|55|00|1|10|52310311222333000181550010000000101000000107|10032031|10032031|107,20|0|0,00|0,00|"
        "100,00|9|0,00|0,00|0,00|100,00|18,00|140,00|7,20|0,00|0,00|0,00|0,00|0,00|",
        "|C190|010|5401|18,00|107,20|100,00|18,00|140,00|7,20|0,00|0,00||",
        "|C100|1|0||55|05|1|11||" + vazios20,
        "|C100|1|0||55|02|1|12|52310311222333000181550010000000121000000128|" + vazios20,
        "|C100|1|0||65|00|1|1|52310311222333000181650010000000011000000011|15032031|15032031|30,00|0|0,00|0,00|30,00|"
        "9|0,00|0,00|0,00|30,00|5,40||||||||",
        "|C190|000|5102|18,00|30,00|30,00|5,40|0,00|0,00|0,00|0,00||",
        "|C100|1|0||65|00|1|2|52310311222333000181650010000000021000000027|15032031|15032031|10,00|0|0,00|0,00|10,00|"
        "9|0,00|0,00|0,00|0,00|0,00||||||||",
        "|C190|060|5405|0,00|10,00|0,00|0,00|0,00|0,00|0,00|0,00||",
        "|D001|1|",
        "|E001|0|",
        "|E100|01032031|31032031|",
        "|E110|23,40|0,00|0,00|0,00|3,96|0,00|0,00|0,00|0,00|19,44|0,00|19,44|0,00|0,00|",
        "|E116|000|19,44|05042031|GO000019|||||032031|",
        "|E200|GO|01032031|31032031|",
        "|E210|1|0,00|0,00|0,00|0,00|0,00|7,20|0,00|0,00|7,20|0,00|7,20|0,00|0,00|",
        "|E250|002|7,20|05042031|GO000123|||||032031|",
        "|G001|1|",
        "|H001|1|",
        "|K001|1|",
        "|1001|0|",
        "|1010|N|N|N|N|N|N|N|N|N|N|N|N|N|",
    };
}

// The lines of blocks 0 to 1 closed as the layout closes them: each block's x990 with its count, then block 9.
QByteArray comTotais(const QStringList& corpo)
{
    QStringList linhas;
    // Keeps the record types in order of first appearance, which the hash of counts does not
    // preserve; the 9900 lines are written in this order.
    QStringList tipos;
    QHash<QString, int> porTipo;
    // The closing records must go through this lambda as well, since they too are counted by type
    // in block 9.
    const auto acrescenta = [&](const QString& linha) {
        linhas << linha;
        // Relies on each record code having four characters right after the first bar.
        const QString reg = linha.mid(1, 4);
        if (!porTipo.contains(reg))
            tipos << reg;
        ++porTipo[reg];
    };
    int noBloco = 0;
    for (qsizetype i = 0; i < corpo.size(); ++i) {
        acrescenta(corpo.at(i));
        ++noBloco;
        // The first character of the code names the block, so the lines of a block must be
        // contiguous in corpo; a block split in two would be closed twice.
        const QChar bloco = corpo.at(i).at(1);
        // The end of the list is tested first, so the look at the next line never goes past it.
        if (i + 1 == corpo.size() || corpo.at(i + 1).at(1) != bloco) {
            // The closing line counts itself: block B has only its B001 and closes with 990|2|.
            acrescenta(QLatin1Char('|') + bloco + QStringLiteral("990|%1|").arg(noBloco + 1));
            noBloco = 0;
        }
    }
    acrescenta(QStringLiteral("|9001|0|"));
    // One 9900 line for each type so far, plus three for the types of block 9 that are not in the
    // list yet. The full month has 33 types up to 9001, which gives 36.
    const int registros9900 = int(tipos.size()) + 3; // with 9900, 9990 and 9999
    // The loop below appends 9900 to tipos through the lambda. Iterating over a copy keeps the
    // iterators valid and the new type out of the loop, as it gets its own line afterwards.
    const QStringList contados = tipos;
    for (const QString& tipo : contados)
        acrescenta(QStringLiteral("|9900|%1|%2|").arg(tipo).arg(porTipo.value(tipo)));
    acrescenta(QStringLiteral("|9900|9900|%1|").arg(registros9900));
    acrescenta(QStringLiteral("|9900|9990|1|"));
    acrescenta(QStringLiteral("|9900|9999|1|"));
    // Adds 9001, 9990 itself and 9999 to the 9900 lines: 36 + 3 = 39 for the full month.
    acrescenta(QStringLiteral("|9990|%1|").arg(registros9900 + 3));
    // The size is read before the line is appended, hence the extra one for the 9999 itself.
    acrescenta(QStringLiteral("|9999|%1|").arg(linhas.size() + 1));
    // join puts CRLF only between lines, and the last line needs its own.
    return (linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

// Replaces the first line that starts with `inicio` (nothing when `por` is empty).
QStringList trocaLinha(QStringList corpo, const QString& inicio, const QString& por)
{
    for (qsizetype i = 0; i < corpo.size(); ++i) {
        if (corpo.at(i).startsWith(inicio)) {
            if (por.isEmpty())
                corpo.removeAt(i);
            else
                corpo[i] = por;
            // Returns at once, so later lines with the same start stay as they are and the index
            // is not used after a removal.
            return corpo;
        }
    }
    // Fails the test by name of the pattern, instead of leaving the case to run on an unaltered
    // month.
    ADD_FAILURE() << "linha não achada: " << inicio.toStdString();
    return corpo;
}

// Changes only the first line that contains the text, but each occurrence inside that line. The
// order of the month therefore matters: the values replaced in the IPI case also occur in the
// purchase's C190, and it is the C100 above it that gets changed.
QStringList trocaTexto(QStringList corpo, const QString& de, const QString& para)
{
    for (QString& linha : corpo)
        if (linha.contains(de)) {
            linha.replace(de, para);
            return corpo;
        }
    ADD_FAILURE() << "texto não achado: " << de.toStdString();
    return corpo;
}

// Places the line right after the first one that starts with the given text, which keeps it inside
// its block and, for a C170, under its C100.
QStringList insereDepois(QStringList corpo, const QString& inicio, const QString& linha)
{
    for (qsizetype i = 0; i < corpo.size(); ++i)
        if (corpo.at(i).startsWith(inicio)) {
            corpo.insert(i + 1, linha);
            return corpo;
        }
    ADD_FAILURE() << "linha não achada: " << inicio.toStdString();
    return corpo;
}

// Each defect is made in the list of lines before the totals exist, so the reason expected comes
// from a rule on content and not from a wrong count.
TEST(ConferenciaSped, MesCompletoDoLeiauteERegrasDoValidadorComUmDefeitoCada)
{
    // The helpers take the list by value, so this month stays intact and each case starts from it.
    const QStringList mes = conferenciaMesCompleto();
    ASSERT_EQ(QStringList(), teste::conferirArquivoSped(comTotais(mes)));
    // Start of the C100 of note 10, up to its number, used to hang an item under a note of the
    // branch's own.
    const QString nf10 = QStringLiteral("|C100|1|0|C7|55|00|1|10|");
    struct Caso {
        const char* nome;
        // Still without x990 and block 9. It is built together with the table, so a pattern the
        // helpers do not find is reported before the loop, without the case's name.
        QStringList corpo;
        const char* motivo;
    };
    // The reasons carry the figures the checker works out. With VL_DOC raised to 24,00, goods of
    // 20,00 plus freight of 2,00 still give 22,00; an item ICMS of 3,00 fails against 18 % of
    // 22,00; and removing the voided number 11 leaves a gap between 10 and 12. Changing an amount
    // in the month means changing it in these texts too.
    const QList<Caso> casos {
        { "participante sem uso",
            insereDepois(mes, QStringLiteral("|0150|C7|"),
                QStringLiteral("|0150|C8|CLIENTE OITO|1058||98765432100||5300108||RUA|1||CENTRO|")),
            "0150 C8 não é usado por nenhum registro" },
        { "item sem uso",
            insereDepois(
                mes, QStringLiteral("|0200|P1|"), QStringLiteral("|0200|P2|PRODUTO DOIS|||UN|00|73181500||||18,00||")),
            "0200 P2 não é usado por nenhum registro" },
        { "unidade sem uso", insereDepois(mes, QStringLiteral("|0190|UN|"), QStringLiteral("|0190|KG|QUILOGRAMA|")),
            "0190 KG não é usado por nenhum registro" },
        { "leiaute de outro período", trocaTexto(mes, QStringLiteral("|0000|020|"), QStringLiteral("|0000|019|")),
            "0000: COD_VER 019 não é o leiaute do período (020)" },
        { "sem o bloco B que o leiaute pede", trocaLinha(mes, QStringLiteral("|B001|"), {}),
            "bloco B não começa pelo B001" },
        { "VL_DOC fora da fórmula",
            trocaTexto(mes, QStringLiteral("|05032031|22,00|"), QStringLiteral("|05032031|24,00|")),
            "NF 500: VL_DOC 24,00 difere de VL_MERC - VL_DESC - VL_ABAT_NT + VL_FRT + VL_SEG + VL_OUT_DA + VL_ICMS_ST "
            "+ "
            "VL_IPI = 22,00" },
        { "ICMS do item que não é base x alíquota",
            trocaTexto(mes, QStringLiteral("|1102||22,00|18,00|3,96|"), QStringLiteral("|1102||22,00|18,00|3,00|")),
            "NF 500: C170 de CFOP 1102 com ICMS 3,00, a base 22,00 a 18,00 % dá outro" },
        { "débito que some do analítico",
            trocaLinha(mes, QStringLiteral("|C190|000|5102|"),
                QStringLiteral("|C190|000|5102|18,00|30,00|30,00|0,00|0,00|0,00|0,00|0,00||")),
            "NF 1: C190 de CFOP 5102 com ICMS 0,00, a base 30,00 a 18,00 % dá outro" },
        { "CST 060 com base própria",
            trocaLinha(mes, QStringLiteral("|C190|060|5405|"),
                QStringLiteral("|C190|060|5405|18,00|10,00|10,00|1,80|0,00|0,00|0,00|0,00||")),
            "NF 2: C190 de CST 060 com base ou ICMS próprio" },
        { "ST do documento sem os analíticos",
            trocaTexto(mes, QStringLiteral("|140,00|7,20|0,00|0,00|0,00|0,00|0,00|"),
                QStringLiteral("|140,00|9,00|0,00|0,00|0,00|0,00|0,00|")),
            "NF 10: VL_ICMS_ST do C100 (9,00) difere da soma dos C190 (7,20)" },
        { "IPI do documento sem os analíticos",
            trocaTexto(
                mes, QStringLiteral("|22,00|3,96|0,00|0,00|0,00|"), QStringLiteral("|22,00|3,96|0,00|0,00|1,00|")),
            "NF 500: VL_IPI do C100 (1,00) difere da soma dos C190 (0,00)" },
        { "chave com dígito errado",
            trocaTexto(mes, QStringLiteral("0101000000107|"), QStringLiteral("0101000000106|")),
            "NF 10: CHV_NFE 52310311222333000181550010000000101000000106 com dígito verificador errado" },
        { "chave de outro documento",
            trocaTexto(mes, QStringLiteral("|1|52310311222333000181650010000000011000000011|"),
                QStringLiteral("|1|52310311222333000181650010000000021000000027|")),
            "NF 1: CHV_NFE 52310311222333000181650010000000021000000027 não é a do documento (número)" },
        { "CFOP de entrada em documento de saída",
            trocaTexto(mes, QStringLiteral("|C190|000|5102|"), QStringLiteral("|C190|000|1102|")),
            "NF 1: C190 com CFOP 1102 em documento de saída" },
        { "número inutilizado fora do arquivo", trocaLinha(mes, QStringLiteral("|C100|1|0||55|05|1|11|"), {}),
            "NF-e série 1: número 11 ausente" },
        { "NFC-e com participante",
            trocaTexto(mes, QStringLiteral("|C100|1|0||65|00|1|1|"), QStringLiteral("|C100|1|0|C7|65|00|1|1|")),
            "NF 1: NFC-e não informa COD_PART" },
        { "itens em nota própria",
            insereDepois(mes, nf10,
                QStringLiteral("|C170|1|P1||1,00000|UN|100,00|0,00|0|010|5401||100,00|18,00|18,00|140,00|0,00|7,20|0|||"
                               "0,00|0,00|0,00|99|0,00|0,0000|0,000||0,00|99|0,00|0,0000|0,000||0,00||0,00|")),
            "NF 10: C170 em documento de emissão própria" },
        { "nota cancelada com valores",
            trocaTexto(mes, QStringLiteral("0121000000128|||"), QStringLiteral("0121000000128|10032031||")),
            "NF 12: documento de situação 02 com valores" },
        { "apuração que não fecha com os analíticos",
            trocaTexto(mes, QStringLiteral("|E110|23,40|"), QStringLiteral("|E110|24,00|")),
            "E110: VL_TOT_DEBITOS 24,00, os C190 de saída somam 23,40" },
        { "ICMS vencido dentro do período",
            trocaTexto(mes, QStringLiteral("|E116|000|19,44|05042031|"), QStringLiteral("|E116|000|19,44|25032031|")),
            "E116: vencimento 25032031 não é depois do período" },
        { "E200 de estado sem 0015", trocaTexto(mes, QStringLiteral("|E200|GO|"), QStringLiteral("|E200|DF|")),
            "E200 de DF sem 0015" },
        { "ST retido que não é o dos documentos",
            trocaTexto(mes, QStringLiteral("|0,00|7,20|0,00|0,00|7,20|"), QStringLiteral("|0,00|6,00|0,00|0,00|7,20|")),
            "E210 de GO: VL_RETENCAO_ST 6,00, os C190 das saídas próprias no estado somam 7,20" },
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The totals are computed from the altered lines: with a second item inserted in 0200, for
        // instance, both the 0990 and the 9900 of that record go up by one.
        const QStringList faltas = teste::conferirArquivoSped(comTotais(caso.corpo));
        // The expected reason only has to be among the complaints, because a defect in one record
        // may disturb another: a C190 debit turned to zero no longer adds up to the 23,40 of E110.
        EXPECT_TRUE(faltas.join(QLatin1Char('\n')).contains(t(caso.motivo)))
            << faltas.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
} // namespace pellurix::sped
