#include "finance/receivables_payables/boletos/forms/EmissaoBoletosMarcados.h"
#include "finance/receivables_payables/boletos/forms/TF_DupRecebEmitirBoletaGraf.h"
#include "finance/receivables_payables/boletos/forms/TF_SelecionaPortador.h"
#include "finance/receivables_payables/boletos/tests/RemessaTeste.h"
#include "finance/receivables_payables/forms/TF_Cons_DupReceb.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/forms/TRealEdit.h"
#include "shared/impressao/ui/ImpressaoRelatorios.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/impressoras/JanelaImpressoraPreferencial.h"
#include "shared/sistema/AbreArquivo.h"
#include "shared/sistema/ChavesRemessa.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>

namespace pellurix::teste_remessa {
namespace {

// The output of a reader of the PDF (poppler, zbar), apart from the program.
QString saidaDe(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    EXPECT_TRUE(p.waitForFinished(60000)) << programa.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The workstation's printers, fixed.
class ImpressorasFixas : public FonteImpressoras {
public:
    explicit ImpressorasFixas(QStringList nomes)
        : m_nomes(std::move(nomes))
    {
    }
    QStringList nomes() const override { return m_nomes; }
    QString padrao() const override { return m_nomes.value(0); }

private:
    QStringList m_nomes;
};

// Records the jobs and answers as the user did (printed or cancelled).
class DestinoRegistrado : public DestinoImpressao {
public:
    explicit DestinoRegistrado(QList<OpcoesImpressao>& jobs, bool& sai)
        : m_jobs(jobs)
        , m_sai(sai)
    {
    }
    bool imprimir(const QList<RelatorioBandas>& relatorios, const OpcoesImpressao& o) override
    {
        EXPECT_EQ(relatorios.value(0).linhas, 2);
        m_jobs << o;
        return m_sai;
    }

private:
    QList<OpcoesImpressao>& m_jobs;
    bool& m_sai;
};

// Interleaved 2 of 5 as the standard writes it, element by element from the first bar ('n' narrow, 'w' wide): the
// start (four narrow), each pair of digits with the first one's bars between the second one's spaces, the stop.
QString boletaItfEsperado(const QString& digitos)
{
    static const char* const kPadroes[]
        = { "nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw", "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn" };
    QString r = QStringLiteral("nnnn");
    for (qsizetype i = 0; i + 1 < digitos.size(); i += 2) {
        const char* barras = kPadroes[digitos.at(i).digitValue()];
        const char* espacos = kPadroes[digitos.at(i + 1).digitValue()];
        for (int k = 0; k < 5; ++k)
            r += QLatin1Char(barras[k]) + QString(QLatin1Char(espacos[k]));
    }
    return r + QStringLiteral("wnn");
}

// The widths of the bars and spaces on one row of the image, between its first and last dark pixel.
QList<int> boletaLarguras(const QImage& imagem, int y)
{
    QList<int> larguras;
    const uchar* linha = imagem.constScanLine(y);
    bool escuroAntes = false;
    for (int x = 0; x < imagem.width(); ++x) {
        const bool escuro = linha[x] < 128;
        if (larguras.isEmpty() && !escuro)
            continue;
        if (larguras.isEmpty() || escuro != escuroAntes)
            larguras << 0;
        ++larguras.last();
        escuroAntes = escuro;
    }
    if (!larguras.isEmpty() && !escuroAntes)
        larguras.removeLast();
    return larguras;
}

// The bar code drawn on a page: the tallest band of rows that each cross as many bars and spaces as a symbol of that
// many digits has, and its elements read on the band's middle row as narrow and wide.
struct BoletaBarrasLidas {
    QString elementos;
    QRect faixa;
};

BoletaBarrasLidas boletaItfLido(const QImage& imagem, int digitos)
{
    const int elementos = 4 + digitos * 5 + 3;
    int melhorInicio = -1;
    int melhorAltura = 0;
    for (int y = 0, inicio = -1; y <= imagem.height(); ++y) {
        const bool cruza = y < imagem.height() && boletaLarguras(imagem, y).size() == elementos;
        if (cruza && inicio < 0)
            inicio = y;
        if (!cruza && inicio >= 0) {
            if (y - inicio > melhorAltura) {
                melhorAltura = y - inicio;
                melhorInicio = inicio;
            }
            inicio = -1;
        }
    }
    if (melhorInicio < 0)
        return {};
    const QList<int> larguras = boletaLarguras(imagem, melhorInicio + melhorAltura / 2);
    const auto [menor, maior] = std::minmax_element(larguras.begin(), larguras.end());
    const int limite = (*menor + *maior) / 2;
    BoletaBarrasLidas lidas;
    for (const int l : larguras)
        lidas.elementos += l > limite ? QLatin1Char('w') : QLatin1Char('n');
    lidas.faixa = QRect(0, melhorInicio, imagem.width(), melhorAltura);
    return lidas;
}

class EmissaoBoletaGraf : public RemessaBanco {
protected:
    // F7 on the form: the PDF it opened (empty when none) and its pages' text as pdftotext lays it out.
    QString pdfDaTela(TF_DupRecebEmitirBoletaGraf& f, QStringList& paginas)
    {
        QStringList abertos;
        definirAberturaArquivo([&abertos](const QString& a) {
            abertos << a;
            return true;
        });
        mensagens().responder(RespOK);
        QTest::keyClick(f.C_Instrucoes, Qt::Key_F7);
        definirAberturaArquivo({});
        EXPECT_EQ(abertos.size(), 1);
        const QString pdf = abertos.value(0);
        const QString texto
            = saidaDe(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
        paginas = texto.split(u'\f', Qt::SkipEmptyParts);
        return pdf;
    }
    // The first page as a grey image at 300 dpi.
    static QImage paginaDoPdf(const QString& pdf)
    {
        saidaDe(QStringLiteral("pdftoppm"),
            { QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"), QStringLiteral("-f"),
                QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"),
                QStringLiteral("-singlefile"), pdf, pdf });
        return QImage(pdf + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
    }
    // What a reader decodes from the band of the page where the bars are (with a quiet margin around it).
    static QString codigoLido(const QImage& pagina, const QRect& faixa, const QString& pdf)
    {
        const QString recorte = pdf + QStringLiteral(".barras.png");
        EXPECT_TRUE(pagina.copy(faixa.adjusted(0, -40, 0, 40)).save(recorte));
        return saidaDe(QStringLiteral("zbarimg"),
            { QStringLiteral("--quiet"), QStringLiteral("--raw"), QStringLiteral("-Sdisable"),
                QStringLiteral("-Si25.enable"), recorte })
            .trimmed();
    }
    // The elements of the bars of the PDF's first page, checked against the standard's encoding of the 44 digits,
    // and what a reader decodes from them.
    static QString conferirBarras(const QString& pdf, const QString& codigo)
    {
        const QImage pagina = paginaDoPdf(pdf);
        const BoletaBarrasLidas lidas = boletaItfLido(pagina, int(codigo.size()));
        EXPECT_EQ(lidas.elementos.toStdString(), boletaItfEsperado(codigo).toStdString());
        return lidas.faixa.isEmpty() ? QString() : codigoLido(pagina, lidas.faixa, pdf);
    }
    // The form as the receivables consultation opens it: the rows added, then shown.
    std::unique_ptr<TF_DupRecebEmitirBoletaGraf> abrir(const QString& banco, const QList<qint64>& ordens)
    {
        auto f = std::make_unique<TF_DupRecebEmitirBoletaGraf>();
        for (const qint64 o : ordens) {
            BoletoRemessa b = boleto(o, o % 2 ? 9001 : 9002);
            b.nomeCliente = o % 2 ? QStringLiteral("JOÃO DA CONCEIÇÃO") : QStringLiteral("COMÉRCIO ÁGUA BOA LTDA");
            f->adicionaBoleto(b, banco);
        }
        f->show();
        return f;
    }
};

// Shown, every row carries the codes the slip routines give for its receivable and position, for each bank.
TEST_F(EmissaoBoletaGraf, LinhasPreparadasAoMostrar)
{
    const struct {
        QString banco;
        QString usoBanco;
        QString aceite;
    } casos[] = { { kBancoBrasil, {}, "N" }, { kBradesco, "8650", "A" }, { kSafra, "8650", "N" } };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.banco.toStdString());
        const auto f = abrir(caso.banco, { 2, 1 });
        EXPECT_EQ(f->CB_Portador->currentText().left(3), caso.banco);
        const ConfiguracaoBoleto config = Le_Configuracao_Boleto(caso.banco);
        ASSERT_EQ(f->TabDupRec().size(), 2);
        for (int i = 0; i < 2; ++i) {
            const LinhaBoleto& l = f->TabDupRec().at(i);
            const CodigosBoleto esperado = Prepara_Codigos_Boleto(
                config, l.boleto.ordem, i + 1, QDate(2024, 3, 1), QDate(2024, 3, 15), Decimal(150));
            EXPECT_EQ(l.boleto.codigos.nossoNumeroComDigito, esperado.nossoNumeroComDigito);
            EXPECT_EQ(l.boleto.codigos.codigoBarras, esperado.codigoBarras);
            EXPECT_EQ(l.boleto.codigos.codigoBarras.size(), 44);
            EXPECT_EQ(Codigo_Barras_Da_Linha(l.boleto.codigos.linhaDigitavel), l.boleto.codigos.codigoBarras);
            EXPECT_EQ(l.codigoBanco, caso.banco);
            EXPECT_EQ(l.carteira, Carteira_Do_Banco(config));
            EXPECT_EQ(l.aceite, caso.aceite);
            EXPECT_EQ(l.usoBanco, caso.usoBanco);
        }
        // Safra numbers the slips from its counter by position, the others by ORDEM.
        if (caso.banco == kSafra)
            EXPECT_TRUE(
                f->TabDupRec().at(1).boleto.codigos.nossoNumeroComDigito.startsWith(QStringLiteral("00000042")));
        else
            EXPECT_NE(f->TabDupRec().at(0).boleto.codigos.nossoNumeroComDigito,
                f->TabDupRec().at(1).boleto.codigos.nossoNumeroComDigito);
        EXPECT_EQ(f->vTotalMarcado->text(), QStringLiteral("300,00"));
        EXPECT_TRUE(mensagens().inesperadas().isEmpty());
    }
}

// Ten codes in the bank's instruction key: the memo shows all ten texts, every slip carries the first nine.
TEST_F(EmissaoBoletaGraf, DezInstrucoesPadraoNoMemoENoveNasBoletas)
{
    QStringList codigos;
    for (int i = 1; i <= 10; ++i) {
        codigos << QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
        executarSql({ QStringLiteral("insert into INSTRUCAO_BCO (CODIGO, DESCRICAO) values (%1, 'INSTRUCAO %1')")
                          .arg(i)
                          .toUtf8()
                          .constData() });
    }
    config("Financeiro-Tab_Instrucoes", codigos.join(u'|'));
    const auto f = abrir(kBradesco, { 1, 2 });
    const QStringList memo = f->C_Instrucoes->toPlainText().split(u'\n');
    ASSERT_EQ(memo.size(), 10);
    EXPECT_EQ(memo.last(), QStringLiteral("INSTRUCAO 10"));
    for (const LinhaBoleto& l : f->TabDupRec()) {
        ASSERT_EQ(l.boleto.instrucoes.size(), 9);
        for (int i = 1; i <= 9; ++i)
            EXPECT_EQ(l.boleto.instrucao(i), QStringLiteral("INSTRUCAO %1").arg(i));
    }
    // The next slip shows its own nine lines.
    QTest::keyClick(f->C_Instrucoes, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(f->C_Instrucoes->toPlainText().split(u'\n').size(), 9);
    EXPECT_TRUE(mensagens().inesperadas().isEmpty());
}

// The bank box changed to another bank: No puts the rows' bank back, Yes computes every row for the new bank.
TEST_F(EmissaoBoletaGraf, TrocaDoBancoPerguntaERecalcula)
{
    const auto f = abrir(kBradesco, { 1, 2 });
    const QString antes = f->TabDupRec().at(0).boleto.codigos.codigoBarras;
    f->CB_Portador->setCurrentIndex(2);
    mensagens().responder(RespNao);
    EXPECT_TRUE(f->Calcula_Campos_Boleta());
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("Confirma realmente a impressão do boleto|Banco (Portador): 422 - Banco Safra ?"));
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("EMISSÃO DE BOLETA"));
    EXPECT_EQ(f->CB_Portador->currentText().left(3), kBradesco);
    EXPECT_EQ(f->TabDupRec().at(0).boleto.codigos.codigoBarras, antes);

    f->CB_Portador->setCurrentIndex(2);
    mensagens().responder(RespSim);
    EXPECT_TRUE(f->Calcula_Campos_Boleta());
    for (int i = 0; i < 2; ++i) {
        const LinhaBoleto& l = f->TabDupRec().at(i);
        EXPECT_EQ(l.codigoBanco, kSafra);
        EXPECT_TRUE(l.boleto.codigos.codigoBarras.startsWith(QStringLiteral("4229")));
        EXPECT_TRUE(l.boleto.codigos.nossoNumeroComDigito.startsWith(QStringLiteral("0000004%1-").arg(i + 1)));
    }
    // The rows now agree with the box: nothing more is asked.
    EXPECT_TRUE(f->Calcula_Campos_Boleta());
    EXPECT_TRUE(mensagens().inesperadas().isEmpty());
}

// Closing, bank by bank: Safra (like Banco do Brasil) counts as remitted and offers no remittance; Bradesco does
// not offer it when a remittance file of its folder, dated within 30 days, carries a row's ORDEM at 71-81, and offers
// it once when that file is older (never a second time as "FATURAR BOLETA").
TEST_F(EmissaoBoletaGraf, PerguntaFaturarSoParaBradescoSemRemessaRecente)
{
    const auto safra = abrir(kSafra, { 1 });
    EXPECT_TRUE(safra->remessaGerada());
    mensagens().responder(RespNao);
    safra->B_Cancelar->click();
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("BOLETA IMPRESSA"));
    EXPECT_FALSE(safra->isVisible());

    // A file written by hand: header dated at 95-100, a transaction with ORDEM 2 at 71-81.
    const auto arquivo = [this](const QDate& data) {
        ASSERT_TRUE(QDir().mkpath(plataforma::caminhoLocal(Pasta_Remessa(kBradesco))));
        QFile f(plataforma::caminhoLocal(Pasta_Remessa(kBradesco) + QStringLiteral("CB010201.REM")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QByteArray header
            = QByteArray("01REMESSA").leftJustified(94, ' ') + data.toString(QStringLiteral("ddMMyy")).toLatin1();
        const QByteArray transacao = QByteArray("1").leftJustified(70, '0') + "00000000002" + "P";
        f.write(header.leftJustified(400, ' ') + "\r\n" + transacao.leftJustified(400, ' ') + "\r\n");
    };
    for (const auto& [dias, pergunta] : { std::pair { 30, false }, std::pair { 31, true } }) {
        SCOPED_TRACE(dias);
        arquivo(QDate(2024, 3, 5).addDays(-dias));
        mensagens().limpar();
        const auto bradesco = abrir(kBradesco, { 1, 2 });
        EXPECT_EQ(bradesco->remessaGerada(), !pergunta);
        // Not printed, then (without a recent file) not remitted: each answered No.
        for (int i = 0; i < (pergunta ? 2 : 1); ++i)
            mensagens().responder(RespNao);
        bradesco->B_Cancelar->click();
        EXPECT_EQ(mensagens().exibiu(QStringLiteral("Arquivo remessa não foi gerado!")), pergunta);
        EXPECT_FALSE(mensagens().exibiu(QStringLiteral("FATURAR BOLETA")));
        EXPECT_FALSE(bradesco->isVisible());
        EXPECT_TRUE(mensagens().inesperadas().isEmpty());
    }
}

// F9 writes the very file the remittance routines write for the same rows (same numbers drawn), and marks
// the receivables billed; the lines typed in the memo go into the current row's instructions.
TEST_F(EmissaoBoletaGraf, RemessaDaTelaIgualADasRotinas)
{
    const QStringList chaves { chaves_remessa::kSeqDiariaBancoBrasil, chaves_remessa::kSeqDiariaBradesco,
        chaves_remessa::kSeqSafra, chaves_remessa::kRemessaBancoBrasil, chaves_remessa::kRemessaBradesco,
        chaves_remessa::kContadorSafra };
    for (const QString& banco : { kBancoBrasil, kBradesco, kSafra }) {
        SCOPED_TRACE(banco.toStdString());
        QStringList antes;
        for (const QString& c : chaves)
            antes << Le_Config_Silencioso(QStringLiteral("TXT"), c, false);
        const auto f = abrir(banco, { 1, 2 });
        f->C_Instrucoes->setPlainText(QStringLiteral("PRIMEIRA LINHA"));
        // F3: the chosen instruction a new line of this slip only.
        consultas().escolher({ { QStringLiteral("TabInstrBoletaConsDESCRICAO"), QStringLiteral("SEGUNDA LINHA") } });
        mensagens().responder(RespOK);
        QTest::keyClick(f->C_Instrucoes, Qt::Key_F3);
        EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("INSTRUÇÃO DE BOLETA"));
        EXPECT_EQ(f->TabDupRec().at(0).boleto.instrucao(2), QStringLiteral("SEGUNDA LINHA"));
        EXPECT_EQ(f->TabDupRec().at(1).boleto.instrucao(2), QStringLiteral("Após o vencimento cobrar multa de 2%"));
        // Ctrl+Down in the memo: the next slip's lines shown, Ctrl+Up back to the lines typed here.
        QTest::keyClick(f->C_Instrucoes, Qt::Key_Down, Qt::ControlModifier);
        EXPECT_TRUE(f->C_Instrucoes->toPlainText().startsWith(QStringLiteral("NÃO RECEBER")));
        EXPECT_TRUE(f->Painel_Valor_Total->text().startsWith(QStringLiteral("Doc Nr: 123")));
        QTest::keyClick(f->C_Instrucoes, Qt::Key_Up, Qt::ControlModifier);
        EXPECT_EQ(f->C_Instrucoes->toPlainText(), QStringLiteral("PRIMEIRA LINHA\nSEGUNDA LINHA"));

        PedidoRemessa pedido;
        pedido.banco = banco;
        for (const LinhaBoleto& l : f->TabDupRec())
            pedido.boletos << l.boleto;
        PassosRemessa passos;
        mensagens().responder(RespOK);
        const ResultadoRemessa direto = Gera_Arquivo_Remessa(pedido, passos);
        ASSERT_TRUE(direto.gerado);
        const QByteArray esperado = ler(banco, direto.arquivo);
        // Back to before the run: numbers, billing and file.
        ASSERT_TRUE(QFile::remove(direto.caminho));
        for (int i = 0; i < chaves.size(); ++i)
            config(chaves.at(i).toLatin1().constData(), antes.at(i));
        executarSql({ "update DUP_REC set FATURADO = null, NOSSO_NUMERO = null, CODIGO_PORTADOR = null" });

        mensagens().responder(RespOK);
        QTest::keyClick(f->C_Instrucoes, Qt::Key_F9);
        ASSERT_TRUE(f->remessaGerada());
        EXPECT_EQ(arquivosNaPasta(banco), QStringList { direto.arquivo });
        EXPECT_EQ(ler(banco, direto.arquivo), esperado);
        EXPECT_EQ(valor(QStringLiteral("select count(*) from DUP_REC where FATURADO = 'S' and CODIGO_PORTADOR = '")
                      + banco + QStringLiteral("'")),
            QStringLiteral("2"));
        EXPECT_TRUE(mensagens().inesperadas().isEmpty());
        executarSql({ "update DUP_REC set FATURADO = null, NOSSO_NUMERO = null, CODIGO_PORTADOR = null" });
    }
}

// A receivable already billed: preview, print, PDF and remittance ask "BOLETA FATURADA"; No does nothing (no job, no
// file, nothing stored or billed), Yes runs.
TEST_F(EmissaoBoletaGraf, BoletaFaturadaPerguntaAntesDaRemessa)
{
    executarSql({ "update DUP_REC set FATURADO = 'S' where ORDEM = 2" });
    QList<OpcoesImpressao> jobs;
    bool sai = true;
    definirDestinoImpressao(std::make_unique<DestinoRegistrado>(jobs, sai));
    definirFonteImpressoras(std::make_unique<ImpressorasFixas>(QStringList { QStringLiteral("HP LaserJet") }));
    QStringList abertos;
    definirAberturaArquivo([&abertos](const QString& a) {
        abertos << a;
        return true;
    });
    const auto f = abrir(kBradesco, { 1, 2 });
    for (const Qt::Key tecla : { Qt::Key_F6, Qt::Key_F7, Qt::Key_F8 }) {
        mensagens().responder(RespNao);
        QTest::keyClick(f->C_Instrucoes, tecla);
        EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("BOLETA FATURADA")) << tecla;
    }
    EXPECT_TRUE(jobs.isEmpty());
    EXPECT_TRUE(abertos.isEmpty());
    EXPECT_EQ(
        valor(QStringLiteral("select count(*) from DUP_REC where NOSSO_NUMERO is not null")), QStringLiteral("0"));
    definirAberturaArquivo({});
    definirDestinoImpressao(nullptr);
    definirFonteImpressoras(nullptr);
    mensagens().responder(RespNao);
    f->BtnGerarRemessa->click();
    ASSERT_FALSE(mensagens().registros().isEmpty());
    const auto& pergunta = mensagens().registros().last();
    EXPECT_EQ(pergunta.titulo, QStringLiteral("BOLETA FATURADA"));
    EXPECT_EQ(pergunta.texto, QStringLiteral("Documento nr: 123 já foi emitido!|Deseja emitir novamente?"));
    EXPECT_FALSE(f->remessaGerada());
    EXPECT_TRUE(arquivosNaPasta(kBradesco).isEmpty());
    EXPECT_EQ(valor(QStringLiteral("select count(*) from DUP_REC where FATURADO = 'S'")), QStringLiteral("1"));

    mensagens().responder({ RespSim, RespOK });
    f->BtnGerarRemessa->click();
    EXPECT_TRUE(f->remessaGerada());
    EXPECT_EQ(arquivosNaPasta(kBradesco).size(), 1);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from DUP_REC where FATURADO = 'S'")), QStringLiteral("2"));
    EXPECT_TRUE(mensagens().inesperadas().isEmpty());
}

// F6 needs a graphic printer (without one the preferred-printer screen opens and nothing is printed) and previews on
// it, F8 prints through the dialog; a cancelled job stores nothing and leaves the slips unprinted.
TEST_F(EmissaoBoletaGraf, VisualizarEImprimir)
{
    QList<OpcoesImpressao> jobs;
    bool sai = false;
    definirDestinoImpressao(std::make_unique<DestinoRegistrado>(jobs, sai));
    definirFonteImpressoras(std::make_unique<ImpressorasFixas>(QStringList {}));
    int telasImpressora = 0;
    definirJanelaImpressoraPreferencial([&telasImpressora] { ++telasImpressora; });
    const auto f = abrir(kSafra, { 1, 2 });
    mensagens().responder(RespOK);
    QTest::keyClick(f->C_Instrucoes, Qt::Key_F6);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Nenhuma impressora preferencial foi definida")));
    // The preferred-printer screen opened; nothing printed, nothing stored.
    EXPECT_EQ(telasImpressora, 1);
    EXPECT_TRUE(jobs.isEmpty());
    EXPECT_FALSE(f->boletasImpressas());
    definirJanelaImpressoraPreferencial({});

    QTest::keyClick(f->C_Instrucoes, Qt::Key_F8);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(jobs[0].dialogo);
    EXPECT_FALSE(f->boletasImpressas());
    EXPECT_EQ(
        valor(QStringLiteral("select count(*) from DUP_REC where NOSSO_NUMERO is not null")), QStringLiteral("0"));

    definirFonteImpressoras(std::make_unique<ImpressorasFixas>(QStringList { QStringLiteral("HP LaserJet") }));
    sai = true;
    mensagens().responder(RespOK);
    QTest::keyClick(f->C_Instrucoes, Qt::Key_F6);
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_TRUE(jobs[1].visualizar);
    EXPECT_EQ(jobs[1].impressora, QStringLiteral("HP LaserJet"));
    EXPECT_TRUE(f->boletasImpressas());
    // Safra numbers by position from its counter (40): the second slip is 42. The printed slips are the bank's, as
    // a remittance's are: its return pays them.
    EXPECT_EQ(valor(QStringLiteral("select NOSSO_NUMERO from DUP_REC where ORDEM = 2")),
        QStringLiteral("42-") + f->TabDupRec().at(1).boleto.codigos.dacNossoNumero);
    EXPECT_EQ(valor(QStringLiteral("select LIST(CODIGO_PORTADOR) from DUP_REC where ORDEM in (1, 2)")),
        QStringLiteral("422,422"));
    definirDestinoImpressao(nullptr);
    definirFonteImpressoras(nullptr);
    EXPECT_TRUE(mensagens().inesperadas().isEmpty());
}

// Closing: Yes to the remittance question runs it and keeps the form open; closed again, the print question,
// and with the receivables found in a recent Bradesco file the form closes. Banco do Brasil counts as remitted.
TEST_F(EmissaoBoletaGraf, PerguntasAoFechar)
{
    const auto f = abrir(kBradesco, { 1, 2 });
    mensagens().responder({ RespSim, RespOK });
    QTest::keyClick(f->C_Instrucoes, Qt::Key_Escape);
    EXPECT_TRUE(f->remessaGerada());
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Arquivo remessa não foi gerado!")));
    EXPECT_TRUE(Verifica_Remessa_Gerada(kBradesco, 2, 30));
    EXPECT_FALSE(Verifica_Remessa_Gerada(kBradesco, 3, 30));
    plataforma::fixarRelogio(QDateTime(QDate(2024, 4, 5), QTime(10, 0)));
    EXPECT_FALSE(Verifica_Remessa_Gerada(kBradesco, 2, 30)) << "a file older than 30 days";
    plataforma::fixarRelogio(QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30)));

    mensagens().responder(RespNao);
    f->B_Cancelar->click();
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("BOLETA IMPRESSA"));
    EXPECT_FALSE(f->isVisible());

    const auto bb = abrir(kBancoBrasil, { 3 });
    EXPECT_TRUE(bb->remessaGerada());
    mensagens().responder(RespNao);
    bb->B_Cancelar->click();
    EXPECT_FALSE(bb->isVisible());
    EXPECT_TRUE(mensagens().inesperadas().isEmpty());
}

// F5 applies the typed percent and other expenses: the slip's value is the receivable's stored value plus the
// expenses however often it is pressed, and the interest of a press is of the value the slip had. The run raises the
// receivable by the expenses applied, once: not by a value typed afterwards and never applied, and not again when
// the billed slip is issued a second time (its slip then asks for the value stored).
TEST_F(EmissaoBoletaGraf, AplicaJurosEOutrasDespesasUmaVez)
{
    executarSql({ "update DUP_REC set VALOR = 100 where ORDEM = 1" });
    const auto f = abrir(kBancoBrasil, { 1 });
    const BoletoRemessa& b = f->TabDupRec().at(0).boleto;
    EXPECT_EQ(f->C_PercJuros->text(), QStringLiteral("0,033"));
    EXPECT_EQ(b.jurosPorDia, Decimal());
    EXPECT_EQ(b.valorDoc.toString(2), QStringLiteral("100.00"));
    f->C_OutrasDespesas->setText(QStringLiteral("2,50"));
    f->C_PercJuros->setText(QStringLiteral("1"));
    for (const int vez : { 1, 2 }) {
        mensagens().responder(RespOK);
        QTest::keyClick(f->C_Instrucoes, Qt::Key_F5);
        EXPECT_EQ(f->TabDupRec().at(0).boleto.valorDoc.toString(2), QStringLiteral("102.50")) << vez;
    }
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("Outras despesas valor 2,50|Juros/Mora de 1,00%|aplicados com sucesso!"));
    EXPECT_EQ(f->TabDupRec().at(0).boleto.jurosPorDia.toString(3), QStringLiteral("1.025"));
    EXPECT_EQ(f->TabDupRec().at(0).boleto.codigos.codigoBarras.mid(9, 10), QStringLiteral("0000010250"));
    EXPECT_EQ(f->vTotalMarcado->text(), QStringLiteral("102,50"));

    f->C_OutrasDespesas->setText(QStringLiteral("9,00"));
    mensagens().responder(RespOK);
    QTest::keyClick(f->C_Instrucoes, Qt::Key_F9);
    ASSERT_TRUE(f->remessaGerada());
    EXPECT_EQ(valor(QStringLiteral("select VALOR from DUP_REC where ORDEM = 1")), QStringLiteral("102.5"));
    const QStringList l = linhasDoArquivo(ler(kBancoBrasil, arquivosNaPasta(kBancoBrasil).value(0)), 240);
    ASSERT_GE(l.size(), 3);
    EXPECT_EQ(l[2].mid(85, 15), QStringLiteral("000000000010250")); // segment P: the slip's value

    mensagens().responder(RespOK);
    QTest::keyClick(f->C_Instrucoes, Qt::Key_F5);
    EXPECT_EQ(f->TabDupRec().at(0).boleto.valorDoc.toString(2), QStringLiteral("102.50"));
    mensagens().responder({ RespSim, RespOK });
    QTest::keyClick(f->C_Instrucoes, Qt::Key_F9);
    EXPECT_EQ(arquivosNaPasta(kBancoBrasil).size(), 2);
    EXPECT_EQ(valor(QStringLiteral("select VALOR from DUP_REC where ORDEM = 1")), QStringLiteral("102.5"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from AUDITOR where HISTORICO starting with 'INCLUIU OUTRAS "
                                   "DESPESAS DUPL. A RECEBER / 123 - VALOR ACRESC.: 2,50'")),
        QStringLiteral("1"));
    EXPECT_TRUE(mensagens().inesperadas().isEmpty());
}

// "Imp Boleto": the marked receivables become the form's rows (client's name, address with district for 237);
// a receivable past due stops it before anything is shown, and so does an empty choice.
TEST_F(EmissaoBoletaGraf, AbertaPelosReceberMarcados)
{
    QList<LinhaBoleto> vistas;
    QTimer::singleShot(0, [&vistas] {
        for (QWidget* janela : QApplication::topLevelWidgets()) {
            if (auto* tela = qobject_cast<TF_DupRecebEmitirBoletaGraf*>(janela); tela && tela->isVisible()) {
                vistas = tela->TabDupRec();
                tela->reject();
            }
        }
    });
    // Closed without remittance nor print: the remittance and the print offered once each, both answered No; the
    // remittance is not offered a second time for the last slip.
    mensagens().responder({ RespNao, RespNao });
    EXPECT_TRUE(EmitirBoletasMarcadas({ 2, 1 }, QStringLiteral("237 - Banco Bradesco")));
    ASSERT_EQ(mensagens().registros().size(), 2);
    EXPECT_EQ(mensagens().registros()[0].titulo, QStringLiteral("BOLETA FATURADA"));
    EXPECT_EQ(mensagens().registros()[1].titulo, QStringLiteral("BOLETA IMPRESSA"));
    ASSERT_EQ(vistas.size(), 2);
    const BoletoRemessa& b = vistas.at(0).boleto;
    EXPECT_EQ(b.ordem, 2);
    EXPECT_EQ(b.nomeCliente, QStringLiteral("COMÉRCIO ÁGUA BOA LTDA"));
    EXPECT_EQ(b.numDoc, QStringLiteral("DUP2"));
    EXPECT_EQ(b.endereco, QStringLiteral("AV. BRASIL 2000 JARDIM AMÉRICA ZONA SUL"));
    EXPECT_EQ(b.valorDoc.toString(2, Arredondamento::MeioParaCima), QStringLiteral("150.00"));
    EXPECT_EQ(b.vencimento, QDate(2024, 3, 15));
    EXPECT_EQ(vistas.at(0).codigoBanco, kBradesco);
    EXPECT_EQ(vistas.at(1).boleto.codigos.linhaDigitavel.left(4), QStringLiteral("2379"));

    executarSql({ "update DUP_REC set DATA_VENCIMENTO = '2024-03-04' where ORDEM = 1" });
    mensagens().responder(RespOK);
    EXPECT_FALSE(EmitirBoletasMarcadas({ 2, 1 }, kBancoBrasil));
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ERRO VENCIMENTO DOCUMENTO"));
    mensagens().responder(RespOK);
    EXPECT_FALSE(EmitirBoletasMarcadas({}, kBancoBrasil));
    EXPECT_EQ(mensagens().registros().last().texto, QStringLiteral("Erro! Não foi marcado nenhum documento."));
    EXPECT_TRUE(mensagens().inesperadas().isEmpty());
}

// The bank chooser: the given bank preselected (the first one when it is none of them); its code on
// "Confirmar", nothing on "Cancelar ESC".
TEST_F(EmissaoBoletaGraf, SelecionaPortador)
{
    const struct {
        const char* codigo;
        int opcao; // -1: the preselected one
        bool confirma;
        int preselecionado;
        const char* escolhido;
    } casos[] = {
        { "237", -1, true, 1, "237" },
        { "999", -1, true, 0, "001" },
        { "", 2, true, 0, "422" },
        { "422", -1, false, 2, "" },
    };
    for (const auto& c : casos) {
        if (c.confirma)
            entradas().escolher(c.opcao);
        else
            entradas().cancelar();
        EXPECT_EQ(Seleciona_Portador(QString::fromLatin1(c.codigo)), QString::fromLatin1(c.escolhido)) << c.codigo;
        const PedidoEntrada& p = entradas().registros().last().pedido;
        EXPECT_EQ(p.indice, c.preselecionado) << c.codigo;
        EXPECT_EQ(p.titulo, QStringLiteral("Seleciona Banco (Portador)"));
        EXPECT_EQ(p.opcoes.size(), 3);
    }
}

// "Imp Boleto" of the receivables consultation: the marked receivables, in the list's order, become the slip
// form's rows for the bank chosen with the first one's bearer preselected; a cancelled choice shows nothing.
TEST_F(EmissaoBoletaGraf, ImpBoletoDaConsulta)
{
    executarSql({ "update DUP_REC set CODIGO_PORTADOR = '237' where ORDEM = 2",
        "update DUP_REC set CODIGO_PORTADOR = '001' where ORDEM = 3" });
    TF_Cons_DupReceb consulta;
    for (const qint64 ordem : { 3, 2 }) {
        for (int i = 0; i < consulta.linhas().size(); ++i) {
            if (consulta.linhas().at(i).ordem == ordem)
                consulta.Grid->setCurrentCell(i, 0);
        }
        consulta.Marcar();
    }
    QPushButton* imprimir = nullptr;
    for (QPushButton* b : consulta.findChildren<QPushButton*>()) {
        if (b->text() == QStringLiteral("Imp Boleto"))
            imprimir = b;
    }
    ASSERT_NE(imprimir, nullptr);

    entradas().cancelar();
    imprimir->click();
    EXPECT_EQ(entradas().registros().last().pedido.indice, 1);
    EXPECT_NE(consulta.vTotalMarcado->text(), QStringLiteral("0,00")); // nothing issued: the marks stay

    QList<LinhaBoleto> vistas;
    QTimer::singleShot(0, [&vistas] {
        for (QWidget* janela : QApplication::topLevelWidgets()) {
            if (auto* tela = qobject_cast<TF_DupRecebEmitirBoletaGraf*>(janela); tela && tela->isVisible()) {
                vistas = tela->TabDupRec();
                tela->reject();
            }
        }
    });
    mensagens().responder({ RespNao, RespNao });
    entradas().escolher(-1);
    imprimir->click();
    ASSERT_EQ(vistas.size(), 2);
    EXPECT_EQ(vistas.at(0).boleto.ordem, 2);
    EXPECT_EQ(vistas.at(1).boleto.ordem, 3);
    EXPECT_EQ(vistas.at(0).codigoBanco, kBradesco);
    EXPECT_EQ(vistas.at(1).codigoBanco, kBradesco);
    EXPECT_EQ(consulta.vTotalMarcado->text(), QStringLiteral("0,00")); // listed again after the form
    EXPECT_TRUE(mensagens().inesperadas().isEmpty());
    EXPECT_TRUE(entradas().inesperadas().isEmpty());
}

// F7: the slips as a PDF, one page each, with the receipt and the compensation part, for every bank: the typed line,
// value, due date, payer and instructions of its row; the bars drawn are the Interleaved 2 of 5 of its 44 digits, and
// a reader decodes them; the nosso números are stored and the file opened.
TEST_F(EmissaoBoletaGraf, PdfDasBoletasDosTresBancos)
{
    config("Empresa-Nome", QStringLiteral("PELLURIX DEMONSTRAÇÃO LTDA"));
    const struct {
        QString banco;
        const char* codigo;
        const char* agencia;
        const char* local;
        QString nosso; // before the row's number
    } casos[] = {
        { kBradesco, "237-2", "3995-1 / 76543-2", "Pagável Preferencialmente em qualquer Agência Bradesco",
            QStringLiteral("9 / ") },
        { kBancoBrasil, "001-9", "1234-5 / 12345-6", "Pagável em qualquer Banco até o vencimento", {} },
        { kSafra, "422-7", "00150.12345-6", "Até a data do vencimento pagável em qualquer banco.", {} },
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.banco.toStdString());
        executarSql({ "update DUP_REC set NOSSO_NUMERO = null" });
        const auto f = abrir(caso.banco, { 1, 2 });
        QStringList paginas;
        const QString pdf = pdfDaTela(*f, paginas);
        EXPECT_TRUE(pdf.endsWith(caso.banco + QStringLiteral("BOLETO_2.PDF"))) << pdf.toStdString();
        EXPECT_TRUE(f->boletasImpressas());
        EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("Nosso_Numero"));
        ASSERT_GE(paginas.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const LinhaBoleto& l = f->TabDupRec().at(i);
            // Read as a person reads it: runs of blanks as one.
            const QString pagina = paginas.at(i).simplified();
            SCOPED_TRACE(i);
            for (const QString& esperado : { QStringLiteral("Recibo do Pagador"),
                     QStringLiteral("Ficha de Compensação"), QString::fromLatin1(caso.codigo),
                     l.boleto.codigos.linhaDigitavel, QStringLiteral("PELLURIX DEMONSTRACAO LTDA"),
                     caso.nosso + l.boleto.codigos.nossoNumeroComDigito, QStringLiteral("15/03/2024"),
                     QStringLiteral("150,00"), QString::fromLatin1(caso.agencia), QString::fromUtf8(caso.local),
                     i == 0 ? QStringLiteral("JOAO DA CONCEICAO") : QStringLiteral("COMERCIO AGUA BOA LTDA"),
                     i == 0 ? QStringLiteral("123.456.789-09") : QStringLiteral("12.345.678/0001-95"),
                     QStringLiteral("Após o vencimento cobrar multa de 2%") })
                EXPECT_TRUE(pagina.contains(esperado.simplified())) << esperado.toStdString();
        }
        const QString codigo = f->TabDupRec().at(0).boleto.codigos.codigoBarras;
        ASSERT_EQ(codigo.size(), 44);
        EXPECT_EQ(conferirBarras(pdf, codigo), codigo);
        EXPECT_EQ(valor(QStringLiteral("select NOSSO_NUMERO from DUP_REC where ORDEM = 1")),
            Nosso_Numero_Impresso(f->TabDupRec().at(0).boleto.codigos));
        EXPECT_TRUE(mensagens().inesperadas().isEmpty());
        mensagens().limpar();
    }
}

// A Banco do Brasil slip under a 7-digit convênio: the 17-digit nosso número printed and stored whole, without a
// check digit, and the bar code a reader decodes is the bank's 7-digit form.
TEST_F(EmissaoBoletaGraf, PdfBancoDoBrasilConvenioDeSeteDigitos)
{
    config("FINANCEIRO-001-NR_CONV_NOSSONR", QStringLiteral("1234567"));
    const auto f = abrir(kBancoBrasil, { 1 });
    QStringList paginas;
    const QString pdf = pdfDaTela(*f, paginas);
    ASSERT_GE(paginas.size(), 1);
    const CodigosBoleto& c = f->TabDupRec().at(0).boleto.codigos;
    EXPECT_EQ(
        c.codigoBarras.mid(19), QStringLiteral("000000") + QStringLiteral("12345670000000001") + QStringLiteral("18"));
    const QString pagina = paginas.at(0).simplified();
    EXPECT_TRUE(pagina.contains(c.linhaDigitavel.simplified())) << pagina.toStdString();
    EXPECT_TRUE(pagina.contains(QStringLiteral("12345670000000001"))) << pagina.toStdString();
    EXPECT_FALSE(pagina.contains(QStringLiteral("12345670000000001-"))) << pagina.toStdString();
    EXPECT_EQ(conferirBarras(pdf, c.codigoBarras), c.codigoBarras);
    EXPECT_EQ(
        valor(QStringLiteral("select NOSSO_NUMERO from DUP_REC where ORDEM = 1")), QStringLiteral("12345670000000001"));
    EXPECT_TRUE(mensagens().inesperadas().isEmpty());
}

} // namespace
} // namespace pellurix::teste_remessa
