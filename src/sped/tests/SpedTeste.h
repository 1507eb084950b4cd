/*
 * A GoogleTest fixture that gives SPED tests a known month to work on: database rows, authorised
 * NF-e XML files and helpers to produce the output and read it back. SetUp inserts the rows and
 * writes the XML of two sales through gravaNota, which takes its access key from chaveTeste and
 * keeps both keys in members for the tests. A test may then add notes or a filled-in configuration
 * file before it calls geraComApuracao, since that call runs the whole generation and answers the
 * bytes of the file. Rows and XML describe the same sales separately, so an amount changed on one
 * side has to be changed on the other as well.
 */
#pragma once

#include "platform/Caminhos.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Decimal.h"
#include "shared/core/Sessao.h"
#include "shared/core/Win1252.h"
#include "shared/texto/Texto.h"
#include "sped/ConfigSped.h"
#include "sped/GeracaoSped.h"
#include "sped/PeriodoSped.h"
#include "testsupport/AmbienteTeste.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace pellurix::sped {

// One month of branch 1 (March 2031): four purchases and three sales NF, their registries, and the authorised
// NF-e XML files of two of the sales (the file takes the notes' values from these), stored with set write times.
//  Purchases 4567 (supplier 907, "P"): SPA 2 x 10,00 freight 10 % CFOP 1.102 at 18 %; SPB 1 x 30,00 CFOP 1.403
//            with ST base 50,00 and ST 9,00.
//            4568 (907, "V"): SPA 2 x 10,00 freight 10 % CFOP 1.102 at 18 %, discount 5,00 on 20,00.
//            4569 (909, "F", CPF, no city): SPC 1 x 100,00 CFOP 2.102 at 12 %; SPA 1 x 100,00 CFOP 2.102 at 18 %.
//            4570 (supplier 1): SPA 1 x 10,00 CFOP 1.102 at 18 %.
//  Sales     2000000089 NF 101 (client 907, card): SPA 100,00 and SPD 60,00 less 10,00, CFOP 5,102 at 18 %;
//            XML in branch 2's folder.
//            90 NF 102 (client 908, cash): SPC 40,00 CFOP 5,102 at 0 %; SPA 10,00 CFOP 5,405 CST 000 at 0 %.
//            91 NF 103 (client 907): no XML stored.
class SpedBancoTeste : public BancoTeste {
protected:
    // GoogleTest runs this before each test of the fixture. The base class is set up first, then
    // the rows go in, then the two XML files are written; chaveVenda101 and chaveVenda102 are
    // empty until the end of this method.
    void SetUp() override
    {
        BancoTeste::SetUp();
        // The header totals follow from the items and must be kept in step with them. Purchase
        // 4567: products 20 + 30 = 50, freight 10 % of 20 = 2, ST 9, so the note is 61, and its
        // ICMS is 18 % of 20 + 2 = 3,96. Purchase 4568: 20 - 5 + 2 = 17. The CFOP is spelled in
        // three ways: a number in the purchases (1.102), text with a comma in the sale items
        // ('5,102') and bare digits in the XML ("5102"). Sale 91 has no VEN_PLANO row, unlike the
        // other two.
        executarSql({
            "INSERT INTO FORNECE (CODIGO, NOME, CGC_CPF, INSC_ESTADUAL_RG, ENDERECO, BAIRRO, ESTADO, CODIGO_CIDADE) "
            "VALUES (907, 'FORNECEDOR SETE', '11.444.777/0001-61', '10.555.666-7', 'RUA DO FORNECEDOR', 'CENTRO', "
            "'GO', "
            "'5208707')",
            "INSERT INTO FORNECE (CODIGO, NOME, CGC_CPF, ENDERECO, BAIRRO, ESTADO) VALUES (909, 'FORNECEDOR NOVE', "
            "'123.456.789-09', 'RUA NOVE', 'SETOR SUL', 'DF')",
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, NOME, CGC_CPF, INSC_EST_RG, ENDERECO, NUMERO, BAIRRO, "
            "CODIGO_CIDADE) "
            "VALUES (907, 'CLIENTE SETE', '12345678909', '', 'RUA DO CLIENTE', '10', 'SETOR OESTE', '5300108')",
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, NOME, CGC_CPF, INSC_EST_RG, ENDERECO, NUMERO, BAIRRO, "
            "CODIGO_CIDADE) "
            "VALUES (908, 'CLIENTE OITO', '11.222.333/0001-81', '07.123.456/001-88', 'AV OITO', '8', 'ASA NORTE', "
            "'5300108')",
            "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, MEDIDA, CODIGO_BARRA, CODIGO_MERCOSUL) VALUES ('SPA', "
            "'SPA', 'PARAFUSO', 'UN', '7891000100103', '73181500')",
            "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, MEDIDA, CODIGO_MERCOSUL) VALUES ('SPB', 'SPB', "
            "'PORCA', "
            "'UN', '73181600')",
            "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, MEDIDA, CODIGO_MERCOSUL) VALUES ('SPC', 'SPC', "
            "'CIMENTO', "
            "'KG', '25232910')",
            "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, MEDIDA) VALUES ('SPD', 'SPD', 'SERVICO AVULSO', 'UN')",
            "INSERT INTO PRODUTOS_TRIB (CODIGO_PRODUTO, CODIGO_FILIAL, ALIQ_ICMS_INTERNA) VALUES ('SPA', 1, 18)",
            // Purchases.
            "INSERT INTO COM_BASIC (CHAVE_COMPRA, DATA, CODIGO_FORNECEDOR, FILIAL, TIPO_PGTO, NUMERO_DOC, SERIE_DOC, "
            "CHAVE_NF_E, NATUREZA_OP, VR_TOTAL_PRODUTOS, DESCONTO, FRETE, SEGURO, DESPESAS_ACESSORIAS, VALOR_ICMS, "
            "BASE_CALC_ICMS_SUBSTITUICAO, ICMS_SUBSTITUICAO, VALOR_IPI, VALOR_TOTAL_NF) VALUES (4567, '2031-03-05', "
            "907, "
            "1, 'P', '5001', '1', '52310311444777000161550010000050011000050019', 1.102, 50, 0, 2, 0, 0, 3.96, 50, 9, "
            "0, "
            "61)",
            "INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, CODIGO_PRODUTO, QTDE, VR_UNITARIO_NF, SITUACAO_TRIB, "
            "CFOP_ITEM, "
            "ALIQUOTA_ICMS, ALIQUOTA_IPI, PERCENTUAL_FRETE) VALUES (4567, 1, 'SPA', 2, 10, '000', 1.102, 18, 0, 10)",
            "INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, CODIGO_PRODUTO, QTDE, VR_UNITARIO_NF, SITUACAO_TRIB, "
            "CFOP_ITEM, "
            "ALIQUOTA_ICMS, VR_BASECALC_ICMS_SUBST_TRIB, VR_ICMS_SUBST_TRIB) VALUES (4567, 2, 'SPB', 1, 30, '060', "
            "1.403, 18, 50, 9)",
            "INSERT INTO COM_BASIC (CHAVE_COMPRA, DATA, CODIGO_FORNECEDOR, FILIAL, TIPO_PGTO, NUMERO_DOC, SERIE_DOC, "
            "VR_TOTAL_PRODUTOS, DESCONTO, FRETE, VALOR_TOTAL_NF, MODELO_NF) VALUES (4568, '2031-03-06', 907, 1, 'V', '5002', '1', "
            "20, 5, 2, 17, '01')",
            "INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, CODIGO_PRODUTO, QTDE, VR_UNITARIO_NF, SITUACAO_TRIB, "
            "CFOP_ITEM, "
            "ALIQUOTA_ICMS, PERCENTUAL_FRETE) VALUES (4568, 1, 'SPA', 2, 10, '000', 1.102, 18, 10)",
            "INSERT INTO COM_BASIC (CHAVE_COMPRA, DATA, CODIGO_FORNECEDOR, FILIAL, TIPO_PGTO, NUMERO_DOC, SERIE_DOC, "
            "VR_TOTAL_PRODUTOS, DESCONTO, VALOR_TOTAL_NF, MODELO_NF) VALUES (4569, '2031-03-07', 909, 1, 'F', '5003', '1', "
            "200, 0, 200, '01')",
            "INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, CODIGO_PRODUTO, QTDE, VR_UNITARIO_NF, SITUACAO_TRIB, "
            "CFOP_ITEM, "
            "ALIQUOTA_ICMS) VALUES (4569, 1, 'SPC', 1, 100, '000', 2.102, 12)",
            "INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, CODIGO_PRODUTO, QTDE, VR_UNITARIO_NF, SITUACAO_TRIB, "
            "CFOP_ITEM, "
            "ALIQUOTA_ICMS) VALUES (4569, 2, 'SPA', 1, 100, '000', 2.102, 18)",
            "INSERT INTO COM_BASIC (CHAVE_COMPRA, DATA, CODIGO_FORNECEDOR, FILIAL, TIPO_PGTO, NUMERO_DOC, SERIE_DOC, "
            "VR_TOTAL_PRODUTOS, DESCONTO, VALOR_TOTAL_NF, MODELO_NF) VALUES (4570, '2031-03-08', 1, 1, 'V', '5004', '1', "
            "10, 0, 10, '01')",
            "INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, CODIGO_PRODUTO, QTDE, VR_UNITARIO_NF, SITUACAO_TRIB, "
            "CFOP_ITEM, "
            "ALIQUOTA_ICMS) VALUES (4570, 1, 'SPA', 1, 10, '000', 1.102, 18)",
            // Sales.
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, CODIGO_CLIENTE, DATA_EMISSAO, VR_TOTAL_LIQUIDO, "
            "NR_NF, "
            "SERIE_NF, FRETE) VALUES (2000000089, 'NF', 1, 907, '2031-03-10', 150, 101, 1, 0)",
            "INSERT INTO VEN_NF (CHAVE_TABELA, NATUREZA_OP, CONTA_FRETE, SEGURO, DESPESAS_ACESSORIAS, VR_IPI) VALUES "
            "(2000000089, 5.102, '9', 0, 0, 0)",
            "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_UNITARIO, VALOR_TOTAL, "
            "VALOR_TOTAL_COM_DESCONTO, CFOP_ITENS, SITUACAO_TRIB, ALIQUOTA_ICMS, ALIQUOTA_IPI) VALUES (2000000089, 1, "
            "'SPA', 10, 10, 100, 100, '5,102', '000', 18, 0)",
            "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_UNITARIO, VALOR_TOTAL, "
            "VALOR_TOTAL_COM_DESCONTO, CFOP_ITENS, SITUACAO_TRIB, ALIQUOTA_ICMS, ALIQUOTA_IPI) VALUES (2000000089, 2, "
            "'SPD', 2, 30, 60, 50, '5,102', '000', 18, 0)",
            "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VALOR) VALUES (2000000089, 1, 4, 150)",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, CODIGO_CLIENTE, DATA_EMISSAO, VR_TOTAL_LIQUIDO, "
            "NR_NF, "
            "SERIE_NF, FRETE) VALUES (90, 'NF', 1, 908, '2031-03-15', 50, 102, 1, 0)",
            "INSERT INTO VEN_NF (CHAVE_TABELA, NATUREZA_OP, CONTA_FRETE) VALUES (90, 5.102, '9')",
            "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_UNITARIO, VALOR_TOTAL, "
            "VALOR_TOTAL_COM_DESCONTO, CFOP_ITENS, SITUACAO_TRIB, ALIQUOTA_ICMS) VALUES (90, 1, 'SPC', 1, 40, 40, 40, "
            "'5,102', '000', 0)",
            "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_UNITARIO, VALOR_TOTAL, "
            "VALOR_TOTAL_COM_DESCONTO, CFOP_ITENS, SITUACAO_TRIB, ALIQUOTA_ICMS) VALUES (90, 2, 'SPA', 1, 10, 10, 10, "
            "'5,405', '000', 0)",
            "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VALOR) VALUES (90, 1, 1, 50)",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, CODIGO_CLIENTE, DATA_EMISSAO, VR_TOTAL_LIQUIDO, "
            "NR_NF, "
            "SERIE_NF, FRETE) VALUES (91, 'NF', 1, 907, '2031-03-20', 10, 103, 1, 0)",
            "INSERT INTO VEN_NF (CHAVE_TABELA, NATUREZA_OP, CONTA_FRETE) VALUES (91, 5.102, '9')",
            "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_UNITARIO, VALOR_TOTAL, "
            "VALOR_TOTAL_COM_DESCONTO, CFOP_ITENS, SITUACAO_TRIB, ALIQUOTA_ICMS) VALUES (91, 1, 'SPA', 1, 10, 10, 10, "
            "'5,102', '000', 18)",
        });
        // The XML counterpart of sale 2000000089. The key carries branch 1's CNPJ although the
        // file goes to folder 2, and the file's write date is one day after the emission, so
        // neither the folder nor the date can be taken from the key.
        NotaTeste nota101;
        nota101.numero = 101;
        nota101.emissao = QDate(2031, 3, 10);
        nota101.gravacao = QDate(2031, 3, 11);
        nota101.pastaFilial = 2;
        // Same items as the VEN_ITENS rows. The ICMS base is the value less the discount: SPD has
        // 60 - 10 = 50 and 18 % of it is 9,00. With SPA the note adds up to base 150, ICMS 27 and
        // total 150, which is the VR_TOTAL_LIQUIDO of the sale.
        nota101.itens = { { "SPA", "5102", "000", "100.00", "0.00", "100.00", "18.00", "18.00" },
            { "SPD", "5102", "000", "60.00", "10.00", "50.00", "18.00", "9.00" } };
        chaveVenda101 = gravaNota(nota101);
        NotaTeste nota102;
        nota102.numero = 102;
        nota102.emissao = QDate(2031, 3, 15);
        // Folder and write date are left at their defaults: branch 1 and the emission day. The
        // second item stops after vProd, so its discount, base, rate and taxes are all "0.00". The
        // note is worth 40 + 10 = 50, as in VEN_BASIC.
        nota102.itens
            = { { "SPC", "5102", "000", "40.00", "0.00", "40.00", "0.00", "0.00" }, { "SPA", "5405", "000", "10.00" } };
        chaveVenda102 = gravaNota(nota102);
    }

    // The same month and branch as marcoTexto, but as dates already parsed and with the last two
    // fields empty.
    static PeriodoSped marco() { return { QDate(2031, 3, 1), QDate(2031, 3, 31), 1, {}, {} }; }

    // March 2031 of branch 1 as typed on the screen, restricted to the test numbers when given.
    static ParametrosSped marcoTexto(const char* compra = "", const char* venda = "")
    {
        // The dates are text in day/month/year order, so 01/03/2031 is the first of March. An
        // argument left out arrives as empty text, meaning no restriction.
        ParametrosSped p;
        p.dataInicial = QStringLiteral("01/03/2031");
        p.dataFinal = QStringLiteral("31/03/2031");
        p.filial = 1;
        p.nfTesteCompra = QLatin1StringView(compra);
        p.nfTesteVenda = QLatin1StringView(venda);
        return p;
    }

    // Answers the raw bytes, with no decoding. A file that can't be opened gives an empty array,
    // so a test can't tell a missing file from an empty one by this result alone.
    static QByteArray arquivoGerado()
    {
        QFile f(plataforma::caminhoLocal(GeracaoSped::arquivoSped()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Both steps, the assessment recalculated as the screen does (field 10 typed by the user); the file made.
    static QByteArray geraComApuracao(const ParametrosSped& p, const Decimal& saldoAnterior = {})
    {
        // The same object has to serve both steps: its totals are read after iniciar and go into
        // the assessment that finalizar receives. The checks are EXPECT and not ASSERT because
        // ASSERT can't be used in a function that returns a value. A failed step is therefore
        // reported but doesn't stop the helper, which still reads whatever file is at the path.
        GeracaoSped geracao;
        EXPECT_TRUE(geracao.iniciar(p));
        ApuracaoIcms apuracao;
        // Fields 2, 6 and 10 are the inputs and must be set before CalculaCampos_ApuracaoICMS
        // runs, as finalizar gets the assessment in the state that call leaves it.
        apuracao[2] = geracao.totais().debitos;
        apuracao[6] = geracao.totais().creditos;
        apuracao[10] = saldoAnterior;
        CalculaCampos_ApuracaoICMS(apuracao);
        EXPECT_TRUE(geracao.finalizar(apuracao));
        return arquivoGerado();
    }

    // An item of a stored note; amounts as the XML writes them. The CST is the origin and the CST ("000", "060")
    // or a CSOSN ("102").
    struct ItemNotaTeste {
        // The items are written as positional lists and every field is a const char*, so
        // reordering or inserting a field shifts the values without a compile error. The first
        // four have no default and must be given; the rest may be dropped from the end. Only
        // pointers are kept, so the text must outlive the item, as string literals do. Amounts
        // need a decimal point, because gravaNota copies them into the XML as they are and also
        // parses them for the totals.
        const char* produto;
        const char* cfop;
        const char* cst;
        const char* vProd;
        const char* vDesc = "0.00";
        const char* vBC = "0.00";
        const char* pICMS = "0.00";
        const char* vICMS = "0.00";
        const char* vBCST = "0.00";
        const char* vICMSST = "0.00";
        const char* vIPI = "0.00";
    };

    // A note of branch 1's CNPJ as the tax authority authorised it (production unless said otherwise).
    struct NotaTeste {
        int numero = 0;
        QDate emissao;
        QList<ItemNotaTeste> itens;
        // Changes only the folder, never the key, which is built from branch 1's CNPJ in any case.
        int pastaFilial = 1; // the branch folder it is stored in
        QDate gravacao; // its file's last write; the emission day when empty
        const char* modelo = "55";
        const char* tipo = "1"; // tpNF
        const char* ambiente = "1";
        // Only the text of the answer: gravaNota writes cStat 100 whatever is given here. It goes
        // into the XML unescaped, so it can't hold markup characters such as & or <.
        const char* motivo = "Autorizado o uso da NF-e";
        const char* modalidadeFrete = "9";
    };

    // The access key of branch 1's note of that model and number issued in that month, with its check digit.
    static QString chaveTeste(const QDate& emissao, const char* modelo, int numero)
    {
        // The CNPJ comes from the configuration, so the keys follow the branch set up there. It is
        // reduced to digits because the key has no punctuation and the sum below reads every
        // character as a digit.
        const QString cnpj = Somente_Digitos(
            Le_Config_Filial(QStringLiteral("TXT"), QStringLiteral("EMPRESA-CGC"), QStringLiteral("1")));
        // The 43 digits before the check digit: 2 for the state, 4 for year and month, 14 of the
        // CNPJ, 2 of the model, 3 of the series, 9 of the number and 9 of a constant tail. Note
        // 101 of March 2031 has 3103 and 000000101. The day isn't part of it, so two notes with
        // the same month, model and number share one key.
        const QString semDigito = QStringLiteral("52") + emissao.toString(QStringLiteral("yyMM")) + cnpj
            + QLatin1String(modelo) + QStringLiteral("001")
            + QString::number(numero).rightJustified(9, QLatin1Char('0')) + QStringLiteral("112345678");
        // Modulo 11 check digit. The weights run from the right as 2, 3 up to 9 and then start at
        // 2 again. The constant tail 112345678 alone gives 8x2 + 7x3 + 6x4 + 5x5 + 4x6 + 3x7 + 2x8
        // + 1x9 + 1x2 = 158, the last 1 being the ninth digit, where the weight is back at 2.
        int soma = 0;
        int peso = 2;
        for (qsizetype i = semDigito.size() - 1; i >= 0; --i) {
            soma += semDigito.at(i).digitValue() * peso;
            peso = peso == 9 ? 2 : peso + 1;
        }
        const int resto = soma % 11;
        // Remainders 0 and 1 would give 11 and 10, which don't fit in one digit, so both become 0.
        // A remainder of 5 gives 6.
        return semDigito + QString::number(resto < 2 ? 0 : 11 - resto);
    }

    // Writes the note's processed XML ("-nfe.xml", "-nfce.xml" for model 65) in its branch folder; its key.
    QString gravaNota(const NotaTeste& nota)
    {
        // The model decides both the system subfolder (NFCe or NFe) and the file name's ending;
        // any model other than 65 is stored as an NF-e.
        const bool nfce = QLatin1String(nota.modelo) == QLatin1String("65");
        const QString chave = chaveTeste(nota.emissao, nota.modelo, nota.numero);
        // The note's totals are summed from the items in the loop, so the ICMSTot block agrees
        // with the item list a test gives. With no items they stay at their starting value.
        Decimal vProd, vDesc, vBC, vICMS, vBCST, vST, vIPI;
        QString itens;
        int n = 0;
        for (const ItemNotaTeste& i : nota.itens) {
            const QString cst = QLatin1String(i.cst);
            // Both kinds of code have three characters and the first one tells them apart: "060"
            // is origin 0 with CST 60, "102" is a CSOSN. A CST must therefore be given with origin
            // 0, as any other first digit is taken for a CSOSN.
            const bool csosn = cst.size() == 3 && cst.front() != QLatin1Char('0');
            // The tag name carries the code: "060" makes ICMS60 and "102" makes ICMSSN102. A CST
            // drops its origin digit here, and the line below writes it in orig; a CSOSN has no
            // origin digit, so its orig is fixed at 0.
            const QString grupo = csosn ? QStringLiteral("ICMSSN") + cst : QStringLiteral("ICMS") + cst.mid(1);
            const QString codigo = csosn ? QStringLiteral("<orig>0</orig><CSOSN>%1</CSOSN>").arg(cst)
                                         : QStringLiteral("<orig>%1</orig><CST>%2</CST>").arg(cst.left(1), cst.mid(1));
            // The first template opens the ICMS group tag and the second closes it, so both must
            // receive the same grupo or the XML is malformed. Each arg call fills the lowest place
            // numbers still left, so the order of the values has to follow the numbers in the
            // text. Items are numbered from 1.
            itens += QStringLiteral("<det nItem=\"%1\"><prod><cProd>%2</cProd><CFOP>%3</CFOP><vProd>%4</vProd>"
                                    "<vDesc>%5</vDesc></prod><imposto><ICMS><%6>%7<vBC>%8</vBC><pICMS>%9</pICMS>")
                         .arg(++n)
                         .arg(QLatin1String(i.produto), QLatin1String(i.cfop), QLatin1String(i.vProd),
                             QLatin1String(i.vDesc), grupo, codigo, QLatin1String(i.vBC), QLatin1String(i.pICMS))
                + QStringLiteral("<vICMS>%1</vICMS><vBCST>%2</vBCST><vICMSST>%3</vICMSST></%4></ICMS>"
                                 "<IPI><IPITrib><vIPI>%5</vIPI></IPITrib></IPI></imposto></det>")
                      .arg(QLatin1String(i.vICMS), QLatin1String(i.vBCST), QLatin1String(i.vICMSST), grupo,
                          QLatin1String(i.vIPI));
            vProd += Decimal::fromString(QString::fromLatin1(i.vProd));
            vDesc += Decimal::fromString(QString::fromLatin1(i.vDesc));
            vBC += Decimal::fromString(QString::fromLatin1(i.vBC));
            vICMS += Decimal::fromString(QString::fromLatin1(i.vICMS));
            vBCST += Decimal::fromString(QString::fromLatin1(i.vBCST));
            vST += Decimal::fromString(QString::fromLatin1(i.vICMSST));
            vIPI += Decimal::fromString(QString::fromLatin1(i.vIPI));
        }
        // ICMS is not added because it is already inside the product price; ST and IPI come on top
        // of it. Freight, insurance and other expenses are written as 0.00 below and so have no
        // term here. For note 101: 160 - 10 + 0 + 0 = 150.
        const Decimal vNF = vProd - vDesc + vST + vIPI;
        const auto dinheiro = [](const Decimal& v) { return v.toString(2); };
        // The key appears twice, in the Id and in the protocol's chNFe, and so does the
        // environment, in ide and in infProt; each pair comes from one value so that note and
        // protocol agree. The reason is decoded as UTF-8, unlike the Latin-1 fields, so it may
        // hold accented letters.
        const QString xml
            = QStringLiteral("<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe><infNFe "
                             "Id=\"NFe%1\" versao=\"4.00\"><ide><cUF>52</cUF><mod>%2</mod><serie>1</serie>"
                             "<nNF>%3</nNF><dhEmi>%4T10:00:00-03:00</dhEmi><tpNF>%5</tpNF><tpAmb>%6</tpAmb></ide>")
                  .arg(chave, QLatin1String(nota.modelo))
                  .arg(nota.numero)
                  .arg(nota.emissao.toString(Qt::ISODate), QLatin1String(nota.tipo), QLatin1String(nota.ambiente))
            + itens
            + QStringLiteral("<total><ICMSTot><vBC>%1</vBC><vICMS>%2</vICMS><vBCST>%3</vBCST><vST>%4</vST>"
                             "<vProd>%5</vProd><vFrete>0.00</vFrete><vSeg>0.00</vSeg><vDesc>%6</vDesc>"
                             "<vIPI>%7</vIPI><vPIS>0.00</vPIS><vCOFINS>0.00</vCOFINS><vOutro>0.00</vOutro>"
                             "<vNF>%8</vNF></ICMSTot></total>")
                  .arg(dinheiro(vBC), dinheiro(vICMS), dinheiro(vBCST), dinheiro(vST), dinheiro(vProd), dinheiro(vDesc),
                      dinheiro(vIPI), dinheiro(vNF))
            + QStringLiteral("<transp><modFrete>%1</modFrete></transp></infNFe></NFe><protNFe versao=\"4.00\">"
                             "<infProt><tpAmb>%2</tpAmb><chNFe>%3</chNFe><cStat>100</cStat><xMotivo>%4</xMotivo>"
                             "</infProt></protNFe></nfeProc>")
                  .arg(QLatin1String(nota.modalidadeFrete), QLatin1String(nota.ambiente), chave,
                      QString::fromUtf8(nota.motivo));
        // The arg call applies only to the last literal, so a percent sign in the system folder's
        // path is left alone. Branch 2 gives a folder ending in Filial02; the zero is fixed text
        // and not padding, so branch 10 would give Filial010.
        const QString pasta
            = plataforma::caminhoLocal(sessao().sPastaSistema + (nfce ? QStringLiteral("NFCe") : QStringLiteral("NFe"))
                + QStringLiteral("\\Log20\\XmlDestinatario_Filial0%1").arg(nota.pastaFilial));
        QDir().mkpath(pasta);
        QFile f(
            pasta + QStringLiteral("/") + chave + (nfce ? QStringLiteral("-nfce.xml") : QStringLiteral("-nfe.xml")));
        // Opening for writing truncates, so a second note with the same key in the same folder
        // replaces the first.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml.toUtf8());
        f.close();
        // The write time can only be set on an open file, and it is set after the content has been
        // written and closed, since a later write would move it to the present. ReadWrite keeps
        // the content, where WriteOnly alone would empty the file again.
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        // Note 102 gives no write date and gets 15 March, its emission day; note 101 gets 11
        // March. The time is noon, local time.
        const QDate gravacao = nota.gravacao.isValid() ? nota.gravacao : nota.emissao;
        EXPECT_TRUE(f.setFileTime(QDateTime(gravacao, QTime(12, 0)), QFileDevice::FileModificationTime));
        return chave;
    }

    // A one-item NF-e of that number (SPA 10,00 of CFOP 5102 at 18 %) issued and stored in the branch folder's XML
    // folder on that day; answers its key.
    QString gravaXmlNFe(
        int pastaFilial, int numero, const QDate& gravacao, const char* motivo = "Autorizado o uso da NF-e")
    {
        // The one day serves as emission date and write date, so it also sets the year and month
        // in the key. Two calls with the same number, month and folder leave one file, with the
        // later content and date. The tax is 18 % of 10,00 = 1,80.
        NotaTeste nota;
        nota.numero = numero;
        nota.emissao = gravacao;
        nota.gravacao = gravacao;
        nota.pastaFilial = pastaFilial;
        nota.motivo = motivo;
        nota.itens = { { "SPA", "5102", "000", "10.00", "0.00", "10.00", "18.00", "1.80" } };
        return gravaNota(nota);
    }

    // The taxpayer's and accountant's INI of the company, filled in as an accountant would, for a branch in `uf`.
    static void gravaConfigPreenchida(const char* uf = "GO")
    {
        // Replaces any configuration already there. The folder is not created here, so it must
        // exist. ASSERT is possible because the method returns nothing, but it leaves only this
        // helper: the calling test goes on after the failure is recorded.
        QFile f(plataforma::caminhoLocal(ConfigSped::caminho()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The literal is UTF-8 in the source and the file is Windows-1252, so it is decoded and
        // then converted; written directly, each accented letter of the company name would take
        // two bytes instead of one. Only the state varies with the argument: the municipality code
        // stays 5208707 for any uf.
        f.write(paraWin1252(
            QString::fromUtf8("[CONTRIBUINTE]\r\n;Razao Social\r\nCONTRIB_RAZAO_SOCIAL=AÇÃO COMERCIAL LTDA\r\n"
                              "CONTRIB_CNPJ=11222333000181\r\nCONTRIB_ENDE_UF=%1\r\nCONTRIB_IE=105555555\r\n"
                              "CONTRIB_ENDE_COD_MUN=5208707\r\nCONTRIB_PERFIL=A\r\nCONTRIB_TIPO_ATIVID=1\r\n"
                              "CONTRIB_NOME_FANTASIA=ACAO\r\nCONTRIB_ENDE_CEP=74000000\r\n"
                              "CONTRIB_ENDE_LOGRADOURO=RUA UM\r\nCONTRIB_ENDE_NUMERO=0\r\n"
                              "CONTRIB_ENDE_BAIRRO=CENTRO\r\n\r\n[CONTABILISTA]\r\nCONTAB_NOME=CONTADOR\r\n"
                              "CONTAB_CPF=12345678909\r\nCONTAB_CRC=014537-GO\r\nCONTAB_ENDE_COD_MUN=5208707\r\n"
                              "CONTAB_EMAIL=contador@exemplo.com.br\r\n")
                .arg(QLatin1String(uf))));
    }

    // Reads the error file from the SPED folder of the session's system folder and decodes it from
    // Windows-1252, so tests can compare accented text. Empty text means either no such file or
    // one with nothing in it.
    QString erroPellu() const
    {
        QFile f(plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("SPED\\Erro_pellu.txt")));
        return f.open(QIODevice::ReadOnly) ? deWin1252(f.readAll()) : QString();
    }

    // The 44-digit keys of the stored notes 101 and 102, as gravaNota answered them. Sale 91 has
    // no member here because no XML is written for it.
    QString chaveVenda101;
    QString chaveVenda102;
};

} // namespace pellurix::sped
