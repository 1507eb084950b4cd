#include "finance/receivables_payables/boletos/forms/EmissaoBoletosMarcados.h"
#include "finance/receivables_payables/boletos/forms/TF_DupRecebEmitirBoletaGraf.h"
#include "finance/receivables_payables/boletos/forms/TF_SelecionaPortador.h"
#include "finance/receivables_payables/boletos/tests/RemessaTeste.h"
#include "finance/receivables_payables/forms/TF_Cons_DupReceb.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/forms/TRealEdit.h"
#include "shared/impressao/ui/ImpressaoRelatorios.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/sistema/AbreArquivo.h"
#include "shared/sistema/ChavesRemessa.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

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
    // The bar code a reader decodes from the first page.
    static QString codigoLido(const QString& pdf)
    {
        saidaDe(QStringLiteral("pdftoppm"),
            { QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-f"), QStringLiteral("1"),
                QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
                pdf });
        return saidaDe(QStringLiteral("zbarimg"),
            { QStringLiteral("--quiet"), QStringLiteral("--raw"), QStringLiteral("-Sdisable"),
                QStringLiteral("-Si25.enable"), pdf + QStringLiteral(".png") })
            .trimmed();
    }
    // The form as the receivables consultation opens it: the rows added, then shown.
    std::unique_ptr<TF_DupRecebEmitirBoletaGraf> abrir(const QString& banco, const QList<qint64>& ordens)
    {
        auto f = std::make_unique<TF_DupRecebEmitirBoletaGraf>();
        for (const qint64 o : ordens)
            f->adicionaBoleto(boleto(o, o % 2 ? 9001 : 9002), banco);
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

// A receivable already billed: "BOLETA FATURADA" asked; No leaves no file and nothing billed, Yes runs.
TEST_F(EmissaoBoletaGraf, BoletaFaturadaPerguntaAntesDaRemessa)
{
    executarSql({ "update DUP_REC set FATURADO = 'S' where ORDEM = 2" });
    const auto f = abrir(kBradesco, { 1, 2 });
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

// F6 needs a graphic printer and previews on it, F8 prints through the dialog; a cancelled job stores nothing
// and leaves the slips unprinted.
TEST_F(EmissaoBoletaGraf, VisualizarEImprimir)
{
    QList<OpcoesImpressao> jobs;
    bool sai = false;
    definirDestinoImpressao(std::make_unique<DestinoRegistrado>(jobs, sai));
    definirFonteImpressoras(std::make_unique<ImpressorasFixas>(QStringList {}));
    const auto f = abrir(kSafra, { 1, 2 });
    mensagens().responder(RespOK);
    QTest::keyClick(f->C_Instrucoes, Qt::Key_F6);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Nenhuma impressora preferencial foi definida")));
    EXPECT_TRUE(jobs.isEmpty());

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
    // Safra numbers by position from its counter (40): the second slip is 42.
    EXPECT_EQ(valor(QStringLiteral("select NOSSO_NUMERO from DUP_REC where ORDEM = 2")),
        QStringLiteral("42-") + f->TabDupRec().at(1).boleto.codigos.dacNossoNumero);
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

// F5 applies the typed percent (of the stored value) and other expenses to every slip and its codes; the run
// then raises the receivable by the expenses applied, not by a value typed afterwards and never applied.
TEST_F(EmissaoBoletaGraf, AplicaJurosEOutrasDespesas)
{
    const auto f = abrir(kBancoBrasil, { 1 });
    EXPECT_EQ(f->C_PercJuros->text(), QStringLiteral("0,033"));
    EXPECT_EQ(f->TabDupRec().at(0).boleto.jurosPorDia, Decimal());
    f->C_OutrasDespesas->setText(QStringLiteral("5,00"));
    f->C_PercJuros->setText(QStringLiteral("1"));
    mensagens().responder(RespOK);
    QTest::keyClick(f->C_Instrucoes, Qt::Key_F5);
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("Outras despesas valor 5,00|Juros/Mora de 1,00%|aplicados com sucesso!"));
    const BoletoRemessa& b = f->TabDupRec().at(0).boleto;
    EXPECT_EQ(b.valorDoc.toString(2, Arredondamento::MeioParaCima), QStringLiteral("155.00"));
    EXPECT_EQ(b.jurosPorDia.toString(2, Arredondamento::MeioParaCima), QStringLiteral("1.50"));
    EXPECT_EQ(b.codigos.codigoBarras.mid(9, 10), QStringLiteral("0000015500"));
    EXPECT_EQ(f->vTotalMarcado->text(), QStringLiteral("155,00"));

    f->C_OutrasDespesas->setText(QStringLiteral("9,00"));
    mensagens().responder(RespOK);
    QTest::keyClick(f->C_Instrucoes, Qt::Key_F9);
    ASSERT_TRUE(f->remessaGerada());
    EXPECT_EQ(valor(QStringLiteral("select VALOR from DUP_REC where ORDEM = 1")), QStringLiteral("155"));
    const QStringList l = linhasDoArquivo(ler(kBancoBrasil, arquivosNaPasta(kBancoBrasil).value(0)), 240);
    ASSERT_GE(l.size(), 3);
    EXPECT_EQ(l[2].mid(85, 15), QStringLiteral("000000000015500")); // segment P: the slip's value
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
    // Closed without remittance nor print: the three closing questions, each answered No.
    mensagens().responder({ RespNao, RespNao, RespNao });
    EXPECT_TRUE(EmitirBoletasMarcadas({ 2, 1 }, QStringLiteral("237 - Banco Bradesco")));
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("FATURAR BOLETA"));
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
    mensagens().responder({ RespNao, RespNao, RespNao });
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

// F7: the slips as a PDF, one page each, with the receipt and the compensation part; the typed line and the
// bar code that a reader decodes are the row's; the nosso números are stored and the file opened.
TEST_F(EmissaoBoletaGraf, PdfDasBoletas)
{
    config("Empresa-Nome", QStringLiteral("PELLURIX DEMONSTRAÇÃO LTDA"));
    const auto f = abrir(kBradesco, { 1, 2 });
    QStringList paginas;
    const QString pdf = pdfDaTela(*f, paginas);
    EXPECT_TRUE(pdf.endsWith(QStringLiteral("237BOLETO_2.PDF"))) << pdf.toStdString();
    EXPECT_TRUE(f->boletasImpressas());
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("Nosso_Numero"));
    ASSERT_GE(paginas.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const LinhaBoleto& l = f->TabDupRec().at(i);
        // Read as a person reads it: runs of blanks as one.
        const QString pagina = paginas.at(i).simplified();
        SCOPED_TRACE(i);
        for (const QString& esperado : { QStringLiteral("Recibo do Pagador"), QStringLiteral("Ficha de Compensação"),
                 QStringLiteral("237-2"), l.boleto.codigos.linhaDigitavel, QStringLiteral("PELLURIX DEMONSTRACAO LTDA"),
                 QStringLiteral("9 / ") + l.boleto.codigos.nossoNumeroComDigito, QStringLiteral("15/03/2024"),
                 QStringLiteral("150,00"), QStringLiteral("3995-1 / 76543-2"),
                 QStringLiteral("Pagável Preferencialmente em qualquer Agência Bradesco"), QStringLiteral("PROTESTAR"),
                 i == 0 ? QStringLiteral("123.456.789-09") : QStringLiteral("12.345.678/0001-95") })
            EXPECT_TRUE(pagina.contains(esperado.simplified())) << esperado.toStdString();
    }
    EXPECT_EQ(codigoLido(pdf), f->TabDupRec().at(0).boleto.codigos.codigoBarras);
    EXPECT_EQ(valor(QStringLiteral("select NOSSO_NUMERO from DUP_REC where ORDEM = 1")),
        QStringLiteral("1-") + f->TabDupRec().at(0).boleto.codigos.dacNossoNumero);
    EXPECT_TRUE(mensagens().inesperadas().isEmpty());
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
    EXPECT_EQ(codigoLido(pdf), c.codigoBarras);
    EXPECT_EQ(
        valor(QStringLiteral("select NOSSO_NUMERO from DUP_REC where ORDEM = 1")), QStringLiteral("12345670000000001"));
    EXPECT_TRUE(mensagens().inesperadas().isEmpty());
}

} // namespace
} // namespace pellurix::teste_remessa
