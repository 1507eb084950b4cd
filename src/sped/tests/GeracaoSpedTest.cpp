#include "sped/GeracaoSped.h"

#include "platform/Caminhos.h"
#include "platform/ClienteRemoto.h"
#include "shared/atualizacao/AtualizacaoBanco.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/core/Win1252.h"
#include "shared/data/Transacao.h"
#include "shared/mensagens/EstadoInterface.h"
#include "shared/sistema/AbreArquivo.h"
#include "sped/ConfigSped.h"
#include "sped/tests/SpedTeste.h"
#include "testsupport/ConferenciaSped.h"
#include "testsupport/ContadoresDaConexao.h"
#include "testsupport/Literais.h"
#include "testsupport/ReplicaLinhas.h"

#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <utility>

// The whole generation of one month: the file the accountant receives, byte for byte, and its sums against the
// period's documents; then how each step ends when something is missing or refused.
namespace pellurix::sped {
namespace {

using ::pellurix::teste::d;
using ::pellurix::teste::t;

class GeracaoSpedTeste : public SpedBancoTeste {
protected:
    void SetUp() override
    {
        SpedBancoTeste::SetUp();
        definirAberturaArquivo([this](const QString& arquivo) {
            abertos << arquivo;
            return true;
        });
    }
    void TearDown() override
    {
        definirAberturaArquivo({});
        plataforma::definirUnidadeClienteRemoto({});
        estadoInterface().iStatusTarefa = 0;
        SpedBancoTeste::TearDown();
    }

    // The boxes the fixture's data raise while the tables are built.
    void responderAvisosDoMes() { mensagens().responder({ RespOK, RespOK }); }

    // Both steps over the whole month.
    QByteArray geraMes(const ParametrosSped& p, const Decimal& saldoAnterior = {})
    {
        responderAvisosDoMes();
        return geraComApuracao(p, saldoAnterior);
    }

    QStringList abertos;
};

QStringList geracaoLinhasDoTipo(const QByteArray& arquivo, const char* reg)
{
    QStringList linhas;
    for (const QString& linha : QString::fromLatin1(arquivo).split(QStringLiteral("\r\n")))
        if (linha.startsWith(QLatin1Char('|') + QLatin1StringView(reg) + QLatin1Char('|')))
            linhas << linha;
    return linhas;
}

// Sum of one field of the lines of a type whose field `filtro` starts with one of the characters.
Decimal geracaoSoma(const QByteArray& arquivo, const char* reg, int campo, int filtro, const QString& inicios)
{
    Decimal soma;
    for (const QString& linha : geracaoLinhasDoTipo(arquivo, reg)) {
        const QStringList f = linha.split(QLatin1Char('|'));
        if (inicios.contains(f.at(filtro).left(1)))
            soma += Decimal::fromString(QString(f.at(campo)).replace(QLatin1Char(','), QLatin1Char('.')));
    }
    return soma;
}

Decimal geracaoCampo(const QString& linha, int campo)
{
    return Decimal::fromString(
        QString(linha.split(QLatin1Char('|')).at(campo)).replace(QLatin1Char(','), QLatin1Char('.')));
}

TEST_F(GeracaoSpedTeste, MesGeraArquivoExatoQueFechaComOsDocumentos)
{
    gravaConfigPreenchida();
    const QByteArray arquivo = geraMes(marcoTexto());
    EXPECT_EQ(QStringList(), teste::conferirArquivoSped(arquivo));

    QFile gabarito(QStringLiteral(PELLURIX_GABARITOS "/SPED_marco2031.txt"));
    ASSERT_TRUE(gabarito.open(QIODevice::ReadOnly));
    EXPECT_EQ(gabarito.readAll(), arquivo);

    // The assessment agrees with the analytic records: debits of the exits, credits of the entries (C190
    // VL_ICMS is field 7, CFOP field 3).
    const QStringList e110 = geracaoLinhasDoTipo(arquivo, "E110");
    ASSERT_EQ(1, e110.size());
    EXPECT_EQ(geracaoSoma(arquivo, "C190", 7, 3, QStringLiteral("567")), geracaoCampo(e110[0], 2));
    EXPECT_EQ(geracaoSoma(arquivo, "C190", 7, 3, QStringLiteral("123")), geracaoCampo(e110[0], 6));
    EXPECT_EQ(d("27"), geracaoCampo(e110[0], 2));
    EXPECT_EQ(d("37.02"), geracaoCampo(e110[0], 6));
    EXPECT_EQ(d("0"), geracaoCampo(e110[0], 11));
    EXPECT_EQ(d("10.02"), geracaoCampo(e110[0], 14));
    EXPECT_TRUE(geracaoLinhasDoTipo(arquivo, "E116").isEmpty());
    // The 9,00 of ST the supplier retained stays in its document and is no ST of the branch's: no E200.
    EXPECT_EQ(geracaoSoma(arquivo, "C170", 18, 11, QStringLiteral("12")), d("9"));
    EXPECT_TRUE(geracaoLinhasDoTipo(arquivo, "E200").isEmpty());
    // The generic supplier's purchase is listed for the user instead of naming a participant the file lacks.
    EXPECT_TRUE(erroPellu().contains(QStringLiteral("NF de compra Nr:5004")));
    EXPECT_TRUE(abertos.isEmpty());

    // A second month's run from the start gives the same file.
    EXPECT_EQ(arquivo, geraMes(marcoTexto()));
}

// The indexes' statistics taken when the shop held only this month, then two years of months like it before it: the
// month's file is the same and reads the month's documents, not the years of sales and purchases before them.
TEST_F(GeracaoSpedTeste, MesLidoPelasDatasComAnosAntesEEstatisticasDoPrimeiroMes)
{
    gravaConfigPreenchida();
    const QStringList tabelas { QStringLiteral("VEN_BASIC"), QStringLiteral("VEN_NF"), QStringLiteral("VEN_ITENS"),
        QStringLiteral("VEN_PLANO"), QStringLiteral("COM_BASIC"), QStringLiteral("COM_ITENS") };
    recalcularEstatisticas(tabelas);
    const QByteArray doPrimeiroMes = geraMes(marcoTexto());
    {
        // Copy I of every document of the month, I days before its first month (its dates and keys moved).
        UnidadeDeTrabalho u;
        const QString antes = QStringLiteral("-(I + 30)");
        const QString vendas = QStringLiteral("M.CHAVE_TABELA IN (2000000089, 90, 91)");
        const QHash<QString, QString> chaveVenda { { QStringLiteral("CHAVE_TABELA"),
            QStringLiteral("M.CHAVE_TABELA + I * 10") } };
        QHash<QString, QString> cabecalhoVenda = chaveVenda;
        cabecalhoVenda.insert(QStringLiteral("NR_NF"), QStringLiteral("M.NR_NF + I * 10"));
        teste::Replica_Linhas({ QStringLiteral("VEN_BASIC"), vendas, cabecalhoVenda }, 730, u, antes);
        for (const char* tabela : { "VEN_NF", "VEN_ITENS", "VEN_PLANO" })
            teste::Replica_Linhas({ QString::fromLatin1(tabela), vendas, chaveVenda }, 730, u, antes);
        const QString compras = QStringLiteral("M.CHAVE_COMPRA BETWEEN 4567 AND 4570");
        const QHash<QString, QString> chaveCompra { { QStringLiteral("CHAVE_COMPRA"),
            QStringLiteral("M.CHAVE_COMPRA + I * 10") } };
        QHash<QString, QString> cabecalhoCompra = chaveCompra;
        cabecalhoCompra.insert(QStringLiteral("NUMERO_DOC"), QStringLiteral("M.NUMERO_DOC || '-' || I"));
        cabecalhoCompra.insert(QStringLiteral("CHAVE_NF_E"), QStringLiteral("NULL"));
        teste::Replica_Linhas({ QStringLiteral("COM_BASIC"), compras, cabecalhoCompra }, 730, u, antes);
        teste::Replica_Linhas({ QStringLiteral("COM_ITENS"), compras, chaveCompra }, 730, u, antes);
        u.commit();
    }
    const qint64 lidas = teste::linhasDaConexao(tabelas, teste::ContadorDeLinhas::Lidas);
    EXPECT_EQ(geraMes(marcoTexto()), doPrimeiroMes);
    // The month's 7 documents with their items, notes and plan lines, read by a few statements: 38 rows (13,180 with
    // the plans those statistics favoured: every purchase item, note and plan line ever kept).
    EXPECT_LT(teste::linhasDaConexao(tabelas, teste::ContadorDeLinhas::Lidas) - lidas, 300);
    // Nor walks the purchases' key from the first, beside the month's dates (no row read, so not counted above).
    EXPECT_EQ(teste::planosQueLeemOHistorico(
                  teste::planosDaConexao(), { QStringLiteral("PP"), QStringLiteral("M"), QStringLiteral("CONFIG") }),
        QStringList());
}

TEST_F(GeracaoSpedTeste, SequenciaSegueOsDocumentosDoPeriodo)
{
    gravaConfigPreenchida();
    executarSql({ "INSERT INTO CLIENTES (CODIGO_CLIENTE, NOME, CGC_CPF, ENDERECO, NUMERO, BAIRRO, CODIGO_CIDADE) "
                  "VALUES (999999, 'CLIENTE NOVES', '98765432100', 'RUA N', '9', 'CENTRO', '5300108')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, CODIGO_CLIENTE, DATA_EMISSAO, VR_TOTAL_LIQUIDO, NR_NF, "
        "SERIE_NF, FRETE) VALUES (92, 'NF', 1, 999999, '2031-03-21', 10, 104, 1, 0)",
        "INSERT INTO VEN_NF (CHAVE_TABELA, NATUREZA_OP, CONTA_FRETE) VALUES (92, 5.102, '9')",
        "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_UNITARIO, VALOR_TOTAL, "
        "VALOR_TOTAL_COM_DESCONTO, CFOP_ITENS, SITUACAO_TRIB, ALIQUOTA_ICMS) VALUES (92, 1, 'SPA', 1, 10, 10, 10, "
        "'5,102', '000', 18)" });
    gravaXmlNFe(1, 104, QDate(2031, 3, 21));

    struct Caso {
        const char* nome;
        const char* inicio;
        const char* nfCompra;
        const char* nfVenda;
        QStringList r0400, r0500, c001, participantes;
        int c100, c170, c190;
    };
    const QList<Caso> casos = {
        { "só compras", "01/03/2031", "5001", "999", { "|0400|001|ENTRADAS|" },
            { "|0500|01012012|09|A|001|001|ENTRADAS|" }, { "|C001|0|" }, { "F907" }, 1, 2, 2 },
        { "sem documentos", "01/04/2031", "", "", {}, {}, { "|C001|1|" }, {}, 0, 0, 0 },
        { "uma venda", "01/03/2031", "999", "101", {}, { "|0500|01012012|09|A|001|002|SAIDAS|" }, { "|C001|0|" },
            { "C907" }, 1, 0, 1 },
        { "venda sem XML leva o cliente", "01/03/2031", "999", "103", {}, {}, { "|C001|1|" }, {}, 0, 0, 0 },
        { "participante 999999 fica", "01/03/2031", "999", "104", {}, { "|0500|01012012|09|A|001|002|SAIDAS|" },
            { "|C001|0|" }, { "C999999" }, 1, 0, 1 },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ParametrosSped p = marcoTexto(c.nfCompra, c.nfVenda);
        p.dataInicial = QLatin1StringView(c.inicio);
        p.dataFinal = QDate::fromString(p.dataInicial, QStringLiteral("dd/MM/yyyy"))
                          .addMonths(1)
                          .addDays(-1)
                          .toString(QStringLiteral("dd/MM/yyyy"));
        const QByteArray arquivo = geraComApuracao(p);
        EXPECT_EQ(QStringList(), teste::conferirArquivoSped(arquivo));
        EXPECT_EQ(c.r0400, geracaoLinhasDoTipo(arquivo, "0400"));
        EXPECT_EQ(c.r0500, geracaoLinhasDoTipo(arquivo, "0500"));
        EXPECT_EQ(c.c001, geracaoLinhasDoTipo(arquivo, "C001"));
        QStringList participantes;
        for (const QString& linha : geracaoLinhasDoTipo(arquivo, "0150"))
            participantes << linha.split(QLatin1Char('|')).at(2);
        EXPECT_EQ(c.participantes, participantes);
        EXPECT_EQ(c.c100, geracaoLinhasDoTipo(arquivo, "C100").size());
        EXPECT_EQ(c.c170, geracaoLinhasDoTipo(arquivo, "C170").size());
        EXPECT_EQ(c.c190, geracaoLinhasDoTipo(arquivo, "C190").size());
    }
}

TEST_F(GeracaoSpedTeste, NotaCanceladaSaiComSituacao02SemValoresNemDebito)
{
    gravaConfigPreenchida();
    executarSql({ "UPDATE VEN_BASIC SET CANCELADO = 'S' WHERE CHAVE_TABELA = 2000000089" });
    const QByteArray arquivo = geraMes(marcoTexto());
    EXPECT_EQ(QStringList(), teste::conferirArquivoSped(arquivo));
    // Only its identification; no analytic record follows it and its 27,00 of ICMS leave the debits.
    const QString c100
        = QStringLiteral("|C100|1|0||55|02|1|101|") + chaveVenda101 + QLatin1Char('|') + QString(20, QLatin1Char('|'));
    const QStringList linhas = QString::fromLatin1(arquivo).split(QStringLiteral("\r\n"));
    const qsizetype cancelada = linhas.indexOf(c100);
    ASSERT_GE(cancelada, 0) << arquivo.toStdString();
    EXPECT_FALSE(linhas.at(cancelada + 1).startsWith(QLatin1String("|C190|")));
    EXPECT_EQ(d("0"), geracaoCampo(geracaoLinhasDoTipo(arquivo, "E110").value(0), 2));
    EXPECT_EQ(7, geracaoLinhasDoTipo(arquivo, "C190").size()); // the purchases' five and the other sale's two
    QStringList participantes;
    for (const QString& linha : geracaoLinhasDoTipo(arquivo, "0150"))
        participantes << linha.split(QLatin1Char('|')).at(2);
    EXPECT_FALSE(participantes.contains(QStringLiteral("C907"))) << "a cancelled note names no client";
}

// Each regular C100's VL_DOC (field 12) beside the sum of its C190 VL_OPR (field 5), by document number.
QMap<QString, std::pair<Decimal, Decimal>> geracaoDocumentoEOperacoes(const QByteArray& arquivo)
{
    QMap<QString, std::pair<Decimal, Decimal>> documentos;
    QString numero;
    for (const QString& linha : QString::fromLatin1(arquivo).split(QStringLiteral("\r\n"))) {
        const QStringList f = linha.split(QLatin1Char('|'));
        if (f.value(1) == QLatin1String("C100"))
            numero = f.value(6) == QLatin1String("00") ? f.value(8) : QString();
        if (f.value(1) == QLatin1String("C100") && !numero.isEmpty())
            documentos[numero].first = geracaoCampo(linha, 12);
        else if (f.value(1) == QLatin1String("C190") && !numero.isEmpty())
            documentos[numero].second += geracaoCampo(linha, 5);
    }
    return documentos;
}

TEST_F(GeracaoSpedTeste, CompraComDescontoTemC190QueSomamOValorDoDocumento)
{
    gravaConfigPreenchida();
    // 10,00 of discount over three items of 10,00 in three groups: shares of 3,33 leave a cent to the last one's
    // operation value (its base keeps its own share).
    executarSql({
        "INSERT INTO COM_BASIC (CHAVE_COMPRA, DATA, CODIGO_FORNECEDOR, FILIAL, TIPO_PGTO, NUMERO_DOC, SERIE_DOC, "
        "VR_TOTAL_PRODUTOS, DESCONTO, VALOR_TOTAL_NF, MODELO_NF) VALUES (4572, '2031-03-09', 907, 1, 'V', '5006', '1', "
        "30, 10, 20, '01')",
        "INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, CODIGO_PRODUTO, QTDE, VR_UNITARIO_NF, SITUACAO_TRIB, CFOP_ITEM, "
        "ALIQUOTA_ICMS) VALUES (4572, 1, 'SPA', 1, 10, '000', 1.102, 18)",
        "INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, CODIGO_PRODUTO, QTDE, VR_UNITARIO_NF, SITUACAO_TRIB, CFOP_ITEM, "
        "ALIQUOTA_ICMS) VALUES (4572, 2, 'SPC', 1, 10, '000', 1.102, 12)",
        "INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, CODIGO_PRODUTO, QTDE, VR_UNITARIO_NF, SITUACAO_TRIB, CFOP_ITEM, "
        "ALIQUOTA_ICMS) VALUES (4572, 3, 'SPB', 1, 10, '060', 1.403, 18)",
    });
    const QByteArray arquivo = geraMes(marcoTexto());
    EXPECT_EQ(QStringList(), teste::conferirArquivoSped(arquivo));

    const auto documentos = geracaoDocumentoEOperacoes(arquivo);
    EXPECT_EQ(6, documentos.size()); // with the month's three other purchases in the file and its two sales
    for (auto documento = documentos.cbegin(); documento != documentos.cend(); ++documento)
        EXPECT_EQ(documento->first.toString(2), documento->second.toString(2))
            << "NF " << documento.key().toStdString();
    EXPECT_EQ(QStringLiteral("20.00"), documentos.value(QStringLiteral("5006")).second.toString(2));
    EXPECT_EQ(QStringLiteral("17.00"), documentos.value(QStringLiteral("5002")).second.toString(2));
    const QStringList c190 = geracaoLinhasDoTipo(arquivo, "C190");
    EXPECT_TRUE(c190.contains(QStringLiteral("|C190|060|1403|0,00|6,66|0,00|0,00|0,00|0,00|0,00|0,00||")))
        << c190.join(u'\n').toStdString();
}

// A supplier's NF-e saved without its access key, or with a key that names no NF-e (a wrong check digit, a CT-e's
// key), cannot be entered as an NF-e: the generation stops naming the purchase, and no file is left behind.
TEST_F(GeracaoSpedTeste, NFeDeCompraSemChaveValidaParaAGeracaoNomeandoACompra)
{
    gravaConfigPreenchida();
    const struct {
        const char* nome;
        const char* chave;
        const char* caixa;
    } casos[] = {
        { "sem chave", "", "A compra 4573 (documento 5007 do fornecedor 907) está sem a Chave NF-e" },
        { "dígito verificador errado", "53310311222333000181550010000050071000000016",
            "A compra 4573 (documento 5007 do fornecedor 907) tem a Chave NF-e "
            "53310311222333000181550010000050071000000016. A Chave NF-e informada tem o dígito verificador errado" },
        { "chave de um CT-e", "53310311222333000181570010000050071000000010",
            "A compra 4573 (documento 5007 do fornecedor 907) tem a Chave NF-e "
            "53310311222333000181570010000050071000000010. A Chave NF-e informada é de um documento modelo 57" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        executarSql(
            { "DELETE FROM COM_ITENS WHERE CHAVE_COMPRA = 4573", "DELETE FROM COM_BASIC WHERE CHAVE_COMPRA = 4573" });
        executarSql({ QStringLiteral(
            "INSERT INTO COM_BASIC (CHAVE_COMPRA, DATA, CODIGO_FORNECEDOR, FILIAL, TIPO_PGTO, NUMERO_DOC, SERIE_DOC, "
            "VR_TOTAL_PRODUTOS, DESCONTO, VALOR_TOTAL_NF, MODELO_NF, CHAVE_NF_E) VALUES (4573, '2031-03-09', 907, 1, "
            "'V', '5007', '1', 10, 0, 10, '55', '%1')")
                          .arg(QLatin1String(c.chave))
                          .toUtf8()
                          .constData() });
        executarSql(
            { "INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, CODIGO_PRODUTO, QTDE, VR_UNITARIO_NF, SITUACAO_TRIB, "
              "CFOP_ITEM, ALIQUOTA_ICMS) VALUES (4573, 1, 'SPA', 1, 10, '000', 1.102, 18)" });
        GeracaoSped geracao;
        mensagens().limpar();
        responderAvisosDoMes();
        mensagens().responder(RespOK);
        EXPECT_FALSE(geracao.iniciar(marcoTexto()));
        const QString caixa = mensagens().registros().isEmpty() ? QString() : mensagens().registros().last().texto;
        EXPECT_TRUE(caixa.contains(QString::fromUtf8(c.caixa))) << caixa.toStdString();
        EXPECT_FALSE(QFile::exists(plataforma::caminhoLocal(GeracaoSped::arquivoSped())));
    }
}

TEST_F(GeracaoSpedTeste, ApuracaoERecolhimentoComVencimentoNoMesSeguinte)
{
    ApuracaoIcms a;
    a[2] = d("100");
    a[6] = d("150");
    CalculaCampos_ApuracaoICMS(a);
    EXPECT_EQ(d("0"), a[11]);
    EXPECT_EQ(d("50"), a[14]);
    EXPECT_EQ(d("0"), a[13]);
    a[2] = d("300");
    a[12] = d("20");
    CalculaCampos_ApuracaoICMS(a);
    EXPECT_EQ(d("150"), a[11]);
    EXPECT_EQ(d("0"), a[14]);
    EXPECT_EQ(d("130"), a[13]);

    // The ICMS of a month is due in the next one, on the configured day (the 5th when not set; a shorter month's
    // last day).
    gravaConfigPreenchida();
    const struct {
        const char* inicio;
        const char* fim;
        const char* dia;
        const char* e116;
    } casos[] = {
        { "01/03/2013", "31/03/2013", "", "|E116|000|150,00|05042013|GO000019|||||032013|" },
        { "01/12/2030", "31/12/2030", "", "|E116|000|150,00|05012031|GO000019|||||122030|" },
        { "01/01/2031", "31/01/2031", "31", "|E116|000|150,00|28022031|GO000019|||||012031|" },
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.inicio);
        ASSERT_TRUE(
            ConfigGrava(QStringLiteral("SPED-DIA_VENCIMENTO_E116"), QLatin1String(caso.dia), QStringLiteral("N")));
        ParametrosSped p = marcoTexto();
        p.dataInicial = QLatin1String(caso.inicio);
        p.dataFinal = QLatin1String(caso.fim);
        GeracaoSped geracao;
        ASSERT_TRUE(geracao.iniciar(p));
        ApuracaoIcms recolher;
        recolher[13] = d("150");
        ASSERT_TRUE(geracao.finalizar(recolher));
        EXPECT_EQ(QStringList({ caso.e116 }), geracaoLinhasDoTipo(arquivoGerado(), "E116"));
    }
}

TEST_F(GeracaoSpedTeste, PassoQueTerminaAntesFechaOArquivoEDizPorque)
{
    // Missing configuration: the template, every key empty under its line; no file left behind.
    {
        GeracaoSped geracao;
        responderAvisosDoMes();
        mensagens().responder(RespOK);
        EXPECT_FALSE(geracao.iniciar(marcoTexto()));
        EXPECT_TRUE(mensagens().exibiu(QStringLiteral("CONFIGURAÇÃO SPED FISCAL")));
        QFile modelo(plataforma::caminhoLocal(ConfigSped::caminho()));
        ASSERT_TRUE(modelo.open(QIODevice::ReadOnly));
        const QString texto = deWin1252(modelo.readAll());
        EXPECT_TRUE(
            texto.startsWith(t("[CONTRIBUINTE]\r\n\r\n;Razao Social do contribuinte\r\nCONTRIB_RAZAO_SOCIAL=\r\n"
                               "\r\n;Nome de fantasia associado (do contribuinte):\r\nCONTRIB_NOME_FANTASIA=\r\n")));
        EXPECT_TRUE(
            texto.contains(t("\r\n[CONTABILISTA]\r\n\r\n;Nome do contabilista/escritório:\r\nCONTAB_NOME=\r\n")));
        EXPECT_TRUE(texto.endsWith(t(";Código do município do endereco do escritorio do contabilista, conforme tabela "
                                     "IBGE:\r\nCONTAB_ENDE_COD_MUN=\r\n\r\n")));
        EXPECT_EQ(32, texto.count(QStringLiteral("=\r\n")));
        EXPECT_FALSE(QFile::exists(plataforma::caminhoLocal(GeracaoSped::arquivoSped())));
        // The box names the file, its folder and the keys to fill.
        const QString caixa = mensagens().registros().last().texto;
        const QFileInfo arquivo(plataforma::caminhoLocal(ConfigSped::caminho()));
        EXPECT_TRUE(caixa.contains(QLatin1Char('"') + arquivo.fileName() + QLatin1Char('"'))) << caixa.toStdString();
        EXPECT_TRUE(caixa.contains(arquivo.absolutePath())) << caixa.toStdString();
        for (const char* chave :
            { "[CONTRIBUINTE] CONTRIB_RAZAO_SOCIAL", "[CONTRIBUINTE] CONTRIB_CNPJ (ou CONTRIB_CPF)",
                "[CONTRIBUINTE] CONTRIB_IE", "[CONTABILISTA] CONTAB_CRC", "[CONTABILISTA] CONTAB_EMAIL" })
            EXPECT_TRUE(caixa.contains(QLatin1Char('|') + QLatin1String(chave) + QLatin1Char('|'))) << chave;
    }
    // The file left empty: the same box, naming the keys still to fill, and no file; one key typed leaves the others.
    for (const bool umaPreenchida : { false, true }) {
        if (umaPreenchida) {
            QFile f(plataforma::caminhoLocal(ConfigSped::caminho()));
            ASSERT_TRUE(f.open(QIODevice::Append));
            f.write("[CONTRIBUINTE]\r\nCONTRIB_IE=105555555\r\n");
        }
        GeracaoSped geracao;
        mensagens().limpar();
        responderAvisosDoMes();
        mensagens().responder(RespOK);
        EXPECT_FALSE(geracao.iniciar(marcoTexto()));
        const QString caixa = mensagens().registros().last().texto;
        EXPECT_TRUE(caixa.contains(QStringLiteral("tem chaves obrigatórias vazias"))) << caixa.toStdString();
        EXPECT_TRUE(caixa.contains(QStringLiteral("|[CONTRIBUINTE] CONTRIB_RAZAO_SOCIAL|")));
        EXPECT_EQ(caixa.contains(QStringLiteral("|[CONTRIBUINTE] CONTRIB_IE|")), !umaPreenchida);
        EXPECT_FALSE(QFile::exists(plataforma::caminhoLocal(GeracaoSped::arquivoSped())));
    }
    gravaConfigPreenchida();
    // The user stops the task from the wait window.
    {
        GeracaoSped geracao;
        estadoInterface().iStatusTarefa = 3;
        mensagens().responder(RespOK);
        EXPECT_FALSE(geracao.iniciar(marcoTexto()));
        estadoInterface().iStatusTarefa = 0;
        EXPECT_TRUE(mensagens().exibiu(t("interrompida a pedido do usuário")));
        EXPECT_FALSE(QFile::exists(plataforma::caminhoLocal(GeracaoSped::arquivoSped())));
    }
    // The second step without the first: the writer's refusal, its list opened, nothing left open.
    {
        GeracaoSped geracao;
        mensagens().responder(RespOK);
        EXPECT_FALSE(geracao.finalizar(ApuracaoIcms()));
        EXPECT_TRUE(mensagens().exibiu(t("Erro na chamada da função/registro RegistroE110()")));
        EXPECT_EQ(QStringList({ plataforma::caminhoLocal(GeracaoSped::arquivoErros()) }), abertos);
    }
    // An item the writer refuses in the middle of the documents (a CST that is not a code).
    {
        abertos.clear();
        executarSql({ "UPDATE COM_ITENS SET SITUACAO_TRIB = 'A60' WHERE CHAVE_COMPRA = 4567 AND ORDEM = 2" });
        GeracaoSped geracao;
        responderAvisosDoMes();
        mensagens().responder(RespOK);
        EXPECT_FALSE(geracao.iniciar(marcoTexto()));
        EXPECT_TRUE(mensagens().exibiu(t("Erro na chamada da função/registro RegistroC170()")));
        EXPECT_EQ(1, abertos.size());
        EXPECT_FALSE(QFile::exists(plataforma::caminhoLocal(GeracaoSped::arquivoSped())));
    }
}

// Block B is not filled: a Federal District branch that issued NFS-e gets no file that declares it without ISS.
TEST_F(GeracaoSpedTeste, FilialDoDfComIssNaoRecebeBlocoBSemMovimento)
{
    gravaConfigPreenchida("DF");
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, CODIGO_CLIENTE, DATA_EMISSAO, "
                  "VR_TOTAL_LIQUIDO) VALUES (95, 'NFS', 1, 907, '2031-03-12', 300)",
        "INSERT INTO VEN_NFS_T1 (CHAVE_TABELA_T1C1, DATA_RPS_T1C2, STATUS_T1C44, FILIAL_T1C45) VALUES (95, "
        "'2031-03-12', 'A', 1)" });
    GeracaoSped geracao;
    responderAvisosDoMes();
    mensagens().responder(RespOK);
    EXPECT_FALSE(geracao.iniciar(marcoTexto()));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("SPED FISCAL - BLOCO B (ISS)")));
    EXPECT_FALSE(QFile::exists(plataforma::caminhoLocal(GeracaoSped::arquivoSped())));

    // Without the NFS-e (or in another state) the file goes with its empty block B.
    executarSql({ "UPDATE VEN_NFS_T1 SET STATUS_T1C44 = 'C' WHERE CHAVE_TABELA_T1C1 = 95" });
    const QByteArray arquivo = geraMes(marcoTexto());
    EXPECT_EQ(QStringList({ "|B001|1|" }), geracaoLinhasDoTipo(arquivo, "B001"));
}

TEST_F(GeracaoSpedTeste, CopiaParaODiscoDoClienteRemotoSoQuandoHaUm)
{
    gravaConfigPreenchida();
    const QByteArray arquivo = geraMes(marcoTexto());
    EXPECT_FALSE(GeracaoSped::copiaParaClienteRemoto());
    QTemporaryDir cliente;
    plataforma::definirUnidadeClienteRemoto([&cliente] { return cliente.path(); });
    mensagens().responder(RespOK);
    EXPECT_TRUE(GeracaoSped::copiaParaClienteRemoto());
    QFile copia(cliente.filePath(QStringLiteral("SPED.txt")));
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo, copia.readAll());
}

} // namespace
} // namespace pellurix::sped
