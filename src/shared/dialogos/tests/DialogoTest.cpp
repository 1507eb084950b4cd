/*
 * Drives the shared dialogs, the PIS/COFINS table, the image viewer, the file list and the shared
 * clipboard without a user. Where a dialog would wait for input, the test queues an answer through
 * entradas() (a typed text, a chosen index or a cancel), makes the call, then reads both the
 * returned value and the request kept in registros(). Message boxes take their answers from
 * mensagens() in the same way. An answer has to be queued before the call that uses it, because a
 * dialog that finds none is recorded as unexpected.
 */
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/dialogos/EditRegras.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/dialogos/Perguntas.h"
#include "shared/dialogos/TF_ColarEspecial.h"
#include "shared/dialogos/TF_DialogoBox.h"
#include "shared/dialogos/TF_Escolha.h"
#include "shared/dialogos/TF_NF999_PisCofins.h"
#include "shared/dialogos/TF_Valor.h"
#include "shared/dialogos/TF_VerImagem.h"
#include "shared/fiscal/TabelasFiscais.h"
#include "shared/mensagens/Dialogos.h"
#include "shared/mensagens/EstadoInterface.h"
#include "testsupport/AmbienteTeste.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QSqlQuery>
#include <QTableWidget>

namespace pellurix {
namespace {

class Dialogos : public AmbienteTeste {
protected:
    // Exibe_DialogoBox with a mask and the restriction, answering the typed text (or the initial one).
    QString caixa(const QString& digitado, const QString& mascara, int maximo = 0, const QString& permitidos = {})
    {
        // The answer has to be waiting before the dialog opens. "inicial" is a marker: it would
        // come back in place of the expected text if the dialog left the result alone.
        entradas().digitar(digitado);
        QString resultado = QStringLiteral("inicial");
        // The restriction flag follows the list of characters: an empty list means that all are
        // accepted, "0123456789" turns the filter on.
        Exibe_DialogoBox(QStringLiteral("TÍTULO"), QStringLiteral("Informe:"), QString(), maximo, mascara, false,
            !permitidos.isEmpty(), permitidos, resultado);
        return resultado;
    }
};

TEST_F(Dialogos, CaixaDeTextoMascarasERestricoes)
{
    // A maximo of 0 sets no limit: "Abc1" comes back whole with 0, while "12345" stops at "123"
    // with 3. In the Backspace row, 1 is taken, a is refused, 2 is taken and erased, 3 is taken
    // and x is refused, which leaves "13".
    const struct {
        const char* digitado;
        const char* mascara;
        int maximo;
        const char* permitidos;
        const char* esperado;
    } casos[] = {
        { "Abc1", "SENHA", 0, "", "Abc1" }, // password: case kept
        { "abc ç", "", 0, "", "ABC Ç" }, // blank mask: upper case
        { "AbC", "MINUSCULO", 0, "", "abc" },
        { "1a2\b3x", "", 0, "0123456789", "13" }, // letters refused, Backspace works
        { "12345", "", 3, "", "123" },
        { "0503", "99/99/9999;1;_", 0, "", "05/03/    " }, // empty positions read as blanks
        { "12a34", "0000", 0, "", "1234" },
    };
    // The literals hold accented letters, so they go through fromUtf8; the ç that must become Ç
    // would be misread as Latin-1.
    for (const auto& c : casos)
        EXPECT_EQ(caixa(QString::fromUtf8(c.digitado), QString::fromUtf8(c.mascara), c.maximo,
                      QString::fromUtf8(c.permitidos)),
            QString::fromUtf8(c.esperado))
            << c.digitado << " / " << c.mascara;
    EXPECT_FALSE(estadoInterface().bDialogoCancelado);
    const auto& ultimo = entradas().registros().last().pedido;
    EXPECT_EQ(ultimo.formulario, QStringLiteral("F_DialogoBox"));
    EXPECT_EQ(ultimo.titulo, QStringLiteral("TÍTULO"));
    EXPECT_EQ(ultimo.rotulo, QStringLiteral("Informe:"));

    // The CPF/CNPJ choice sets the mask of the document chosen.
    entradas().escolher(1, QStringLiteral("11222333000181"));
    QString documento;
    // Index 1 of the two options is CNPJ, so the fourteen digits come back punctuated although the
    // mask argument is empty. The sixth argument, false in caixa, is what asks for the choice.
    Exibe_DialogoBox(QStringLiteral("CLIENTE"), QStringLiteral("Documento:"), QString(), 0, QString(), true, false,
        QString(), documento);
    EXPECT_EQ(documento, QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(
        entradas().registros().last().pedido.opcoes, (QStringList { QStringLiteral("CPF"), QStringLiteral("CNPJ") }));
}

TEST_F(Dialogos, CaixaDeTextoCancelada)
{
    // The cancel carries a typed text on purpose. Neither "digitado" nor the initial "ini" may
    // reach the result: the caller's own value has to survive a cancel.
    entradas().cancelar(QStringLiteral("digitado"));
    QString resultado = QStringLiteral("como estava");
    Exibe_DialogoBox(QStringLiteral("T"), QStringLiteral("P"), QStringLiteral("ini"), 0, QString(), false, false,
        QString(), resultado);
    EXPECT_EQ(resultado, QStringLiteral("como estava"));
    EXPECT_TRUE(estadoInterface().bDialogoCancelado);
    EXPECT_EQ(entradas().registros()[0].pedido.inicial, QStringLiteral("ini"));
    EXPECT_FALSE(entradas().registros()[0].confirmado);
}

TEST_F(Dialogos, ValorDigitado)
{
    // Keys are judged one at a time, so a refused key does not end the entry: in "12,5,3" the
    // second comma is dropped and the 3 still goes in, giving "12,53". The last row shows the
    // limit of nine characters, where the tenth digit is ignored.
    const struct {
        const char* digitado;
        const char* esperado;
    } casos[] = {
        { "12,5,3", "12,53" }, // a second separator is refused
        { "7.25", "7,25" }, // "." gives the decimal comma
        { "-1-2", "-12" }, // a sign only first
        { "1-+2", "12" },
        { "+3", "+3" },
        { "ab7%", "7" },
        { "1234567890", "123456789" },
    };
    for (const auto& c : casos) {
        entradas().digitar(QString::fromUtf8(c.digitado));
        QString valor = QStringLiteral("x");
        Digita_Valor(QStringLiteral("Sangria"), QStringLiteral("Valor:"), 0, 0, valor);
        EXPECT_EQ(valor, QString::fromUtf8(c.esperado)) << c.digitado;
    }
    // Cancelling empties the value here, whereas Exibe_DialogoBox keeps what the caller had.
    // Callers of Digita_Valor therefore have to treat an empty text as no value given.
    entradas().cancelar(QStringLiteral("55"));
    QString valor = QStringLiteral("x");
    Digita_Valor(QStringLiteral("Sangria"), QStringLiteral("Valor:"), 0, 0, valor);
    EXPECT_EQ(valor, QString());
    EXPECT_EQ(entradas().registros().last().pedido.formulario, QStringLiteral("F_Valor"));
    EXPECT_EQ(entradas().registros().last().pedido.titulo, QStringLiteral("Sangria"));
}

TEST_F(Dialogos, PerguntaSemRespostaEhInesperada)
{
    QString valor = QStringLiteral("x");
    // Nothing is queued, so the dialog ends as if cancelled: "x" is replaced by an empty text and
    // the question is noted under its form name.
    Digita_Valor(QStringLiteral("Sangria"), QStringLiteral("Valor:"), 0, 0, valor);
    EXPECT_EQ(valor, QString());
    // This is an ASSERT because the next line reads element 0, which must exist.
    ASSERT_EQ(entradas().inesperadas().size(), 1);
    EXPECT_TRUE(entradas().inesperadas()[0].contains(QStringLiteral("F_Valor")));
    entradas().limpar(); // seen here; the fixture would fail the test on it
}

TEST_F(Dialogos, EscolhasCurtas)
{
    QString tipo;
    entradas().escolher(1);
    EXPECT_TRUE(Escolhe_Tipo_Documento(0, tipo));
    EXPECT_EQ(tipo, QStringLiteral("OS"));
    // An empty typed text confirms the dialog as it opened. The first argument of the call is the
    // line it opens on, so 0 confirmed gives "PED", and index 1 above gave "OS".
    entradas().digitar(QString());
    Escolhe_Tipo_Documento(0, tipo);
    EXPECT_EQ(tipo, QStringLiteral("PED"));
    entradas().cancelar();
    Escolhe_Tipo_Documento(1, tipo);
    EXPECT_EQ(tipo, QString());
    EXPECT_EQ(entradas().registros().last().pedido.indice, 1);

    // The three outcomes of the exit question are -1 for a cancel, 0 for the line it opens on and
    // 1 for the second option. A caller must test for -1 before using the result as an index.
    entradas().cancelar();
    EXPECT_EQ(Pergunta_Saida_Sistema(), -1);
    entradas().digitar(QString());
    EXPECT_EQ(Pergunta_Saida_Sistema(), 0);
    entradas().escolher(1);
    EXPECT_EQ(Pergunta_Saida_Sistema(), 1);

    // Both answers are queued at once and used in order: yes for the first question, no for the
    // second.
    mensagens().responder({ RespSim, RespNao });
    EXPECT_TRUE(Pergunta_Incluir_Novo(QStringLiteral("CLIENTES")));
    EXPECT_FALSE(Pergunta_Incluir_Novo(QStringLiteral("CLIENTES")));
    EXPECT_EQ(mensagens().registros()[0].texto,
        QStringLiteral("Dados gravados com sucesso !|Deseja incluir novo registro ?"));
    EXPECT_EQ(mensagens().registros()[0].tipo, MsgPergunta);
}

TEST_F(Dialogos, TabelaDoCSTDoPisCofinsPosicionada)
{
    using P = PosicaoCSTPisCofins;
    // Expected lines are looked up in the code list instead of being written as numbers, so they
    // stay right if codes are added to the table.
    const QStringList codigos = Codigos_CST_PisCofins();
    const struct {
        const char* atual;
        P posicao;
        int linha; // the line it opens on
        int escolhida; // the line chosen (-1: none, confirmed as it opened)
        const char* resultado;
    } casos[] = {
        { "99", P::PrimeiraLinha, int(codigos.indexOf(u"99")), -1, "99" },
        { "10", P::PrimeiraLinha, 0, -1, "01" },
        { "", P::PrimeiraLinha, 0, -1, "01" },
        { "99", P::NenhumaOuIsenta, int(codigos.indexOf(u"99")), -1, "99" },
        // No line for an unknown code: confirming keeps it, a chosen line replaces it.
        { "10", P::NenhumaOuIsenta, -1, -1, "10" },
        { "10", P::NenhumaOuIsenta, -1, int(codigos.indexOf(u"50")), "50" },
        { "", P::NenhumaOuIsenta, int(codigos.indexOf(u"07")), -1, "07" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.atual) + (c.posicao == P::PrimeiraLinha ? " primeira" : " nenhuma"));
        // Index 0 is a real line, so only a negative number can mean that nothing was chosen; the
        // empty text then confirms the dialog as it opened.
        if (c.escolhida >= 0)
            entradas().escolher(c.escolhida);
        else
            entradas().digitar(QString());
        QString cst;
        // cst starts empty, so the "10" expected for the unknown code can only have been written
        // by the function.
        Escolhe_CST_PisCofins(QString::fromLatin1(c.atual), cst, c.posicao);
        EXPECT_EQ(entradas().registros().last().pedido.indice, c.linha);
        EXPECT_EQ(cst, QString::fromLatin1(c.resultado));
    }
    // The options count from 0, so position 6 is the seventh line. Each option carries code and
    // description, while the function returns the code alone.
    EXPECT_EQ(
        entradas().registros().last().pedido.opcoes.value(6), QStringLiteral(u"07 - Operação Isenta da Contribuição"));
    // A cancel hands back the current code, not an empty one: cst is empty before the call and
    // "10" after it.
    entradas().cancelar();
    QString cst;
    Escolhe_CST_PisCofins(QStringLiteral("10"), cst, P::NenhumaOuIsenta);
    EXPECT_EQ(cst, QStringLiteral("10"));
}

TEST_F(Dialogos, PercentualExato)
{
    // The texts use the Brazilian format, a dot for thousands and a comma for decimals. 1234.56 x
    // 10 / 100 is 123.456 and 0.10 x 33.33 / 100 is 0.03333: the result keeps its extra decimals
    // and is not rounded to cents.
    EXPECT_EQ(Calcula_Percentual(QStringLiteral("1.234,56"), QStringLiteral("10")), Decimal::fromString(u"123.456"));
    EXPECT_EQ(Calcula_Percentual(QStringLiteral("0,10"), QStringLiteral("33,33")), Decimal::fromString(u"0.03333"));
    // A blank or empty text on either side counts as zero and raises no error.
    EXPECT_TRUE(Calcula_Percentual(QStringLiteral(" "), QStringLiteral("10")).isZero());
    EXPECT_TRUE(Calcula_Percentual(QStringLiteral("10"), QString()).isZero());
}

TEST_F(Dialogos, VisorDeImagem)
{
    EXPECT_THROW(Exibe_Imagem(pasta(QStringLiteral("nao_existe.png"))), Erro);
    // The name ends in .png but the content is plain text, so the refusal has to come from reading
    // the file and not from its extension.
    QFile naoImagem(pasta(QStringLiteral("texto.png")));
    ASSERT_TRUE(naoImagem.open(QIODevice::WriteOnly));
    naoImagem.write("isto nao e uma imagem");
    // Closing writes the buffered bytes to disk before Exibe_Imagem opens the file.
    naoImagem.close();
    EXPECT_THROW(Exibe_Imagem(naoImagem.fileName()), Erro);
    // Both failures happen before the viewer is requested, so no answer was needed for them and
    // none is recorded.
    EXPECT_TRUE(entradas().registros().isEmpty());

    QImage imagem(30, 20, QImage::Format_RGB32);
    imagem.fill(Qt::blue);
    ASSERT_TRUE(imagem.save(pasta(QStringLiteral("foto.png"))));
    entradas().digitar(QString());
    Exibe_Imagem(pasta(QStringLiteral("foto.png")));
    ASSERT_EQ(entradas().registros().size(), 1);
    EXPECT_EQ(entradas().registros()[0].pedido.tipo, TipoEntrada::Imagem);
    EXPECT_TRUE(entradas().registros()[0].confirmado);

    // Space, Esc and Enter close it too.
    for (int tecla : { int(Qt::Key_Space), int(Qt::Key_Escape), int(Qt::Key_Return) }) {
        // Each key gets a new viewer, as the key before has closed the last one. It must be shown
        // first, or isVisible() would be false without the key having done anything.
        TF_VerImagem visor;
        visor.carregar(pasta(QStringLiteral("foto.png")));
        visor.show();
        EntradasRoteirizadas::enviarTecla(&visor, tecla);
        EXPECT_FALSE(visor.isVisible()) << tecla;
    }
}

TEST_F(Dialogos, ListaDeArquivos)
{
    QDir().mkpath(pasta(QStringLiteral("xml")));
    // Only a.xml and b.xml may be listed: .oculto.xml fits the mask but is hidden, and c.txt does
    // not fit. Each file holds five bytes, the size checked in the detailed lines below.
    for (const char* nome : { "a.xml", "b.xml", ".oculto.xml", "c.txt" }) {
        QFile f(pasta(QStringLiteral("xml/")) + QString::fromLatin1(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("12345");
    }
    // The mask joins folder and pattern with a backslash, so the function has to accept that
    // separator whatever the platform's own is.
    const QString mascara = pasta(QStringLiteral("xml")) + QStringLiteral("\\*.xml");
    // "00/00/00" for both dates means no period, and the function then returns bare names. They
    // are sorted because their order is not part of what is checked.
    QStringList nomes = Lista_Arquivos_Memo(QStringLiteral("00/00/00"), QStringLiteral("00/00/00"), mascara);
    nomes.sort();
    EXPECT_EQ(nomes, (QStringList { QStringLiteral("a.xml"), QStringLiteral("b.xml") }));

    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // With real dates each line describes a file instead of just naming it: the size padded with
    // zeros to thirteen digits, three dates, and the name at the end.
    const QStringList linhas = Lista_Arquivos_Memo(QStringLiteral("01/01/2000"), hoje, mascara);
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_TRUE(linhas[0].startsWith(QStringLiteral("BYTES:0000000000005 DT_ULTIMA_ALT:") + hoje));
    EXPECT_TRUE(linhas[0].contains(QStringLiteral(" DT_CRIACAO:")));
    EXPECT_TRUE(linhas[0].contains(QStringLiteral(" DT_ACESSO:")));
    EXPECT_TRUE(linhas[0].endsWith(QStringLiteral(".xml")));
    // The files were written just now, so a period that ends in 2000 gives an empty list and no
    // error. The impossible date below does raise one.
    EXPECT_TRUE(Lista_Arquivos_Memo(QStringLiteral("01/01/2000"), QStringLiteral("31/12/2000"), mascara).isEmpty());
    EXPECT_THROW(Lista_Arquivos_Memo(QStringLiteral("32/13/2000"), hoje, mascara), Erro);
}

// The shared clipboard, on a table of the same shape in the test database.
class DialogoColarEspecial : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A fatal failure in the base SetUp leaves only that function, so it has to be tested here
        // before the database is used.
        if (HasFatalFailure())
            return;
        // The row of group G2 has the highest sequence: it would come first in the list if rows
        // were not filtered by group. Exibe_Colar_Especial receives no group, so the CONFIG row
        // supplies G1.
        executarSql({
            "CREATE TABLE AREA_TRANSF (TEXTO VARCHAR(100), NOME_USUARIO_WINDOWS VARCHAR(15), SEQUENCIA "
            "INTEGER, GRUPO_EMPRESARIAL VARCHAR(20))",
            "insert into AREA_TRANSF values ('PRIMEIRO', 'JOAO', 1, 'G1')",
            "insert into AREA_TRANSF values ('SEGUNDO', 'MARIA', 2, 'G1')",
            "insert into AREA_TRANSF values ('TERCEIRO', 'JOAO', 3, 'G1')",
            "insert into AREA_TRANSF values ('OUTRO GRUPO', 'ZE', 9, 'G2')",
            "insert into CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) values (9001, "
            "'EMPRESA-GREMPRESARIAL', 'G1', 1)",
        });
        // A known text in the clipboard shows that what a test reads later was put there by the
        // dialog.
        QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
    }
    // Counts in the table itself, so the tests see what was really deleted and not just what the
    // grid shows.
    int linhas(const char* grupo)
    {
        QSqlQuery q(banco());
        q.exec(QStringLiteral("select count(*) from AREA_TRANSF where GRUPO_EMPRESARIAL = '%1'")
                   .arg(QString::fromLatin1(grupo)));
        q.next();
        return q.value(0).toInt();
    }
};

TEST_F(DialogoColarEspecial, EscolhaVaiParaAAreaDeTransferencia)
{
    // Newest first: row 1 is "SEGUNDO".
    entradas().escolher(1);
    Exibe_Colar_Especial(banco());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("SEGUNDO"));
    EXPECT_EQ(entradas().registros()[0].pedido.opcoes,
        (QStringList { QStringLiteral("TERCEIRO"), QStringLiteral("SEGUNDO"), QStringLiteral("PRIMEIRO") }));
    // Pasting alone deletes nothing; the rows go only through the clearing commands tested below.
    EXPECT_EQ(linhas("G1"), 3);

    // Esc empties the clipboard, so the Ctrl+V that follows pastes nothing.
    entradas().cancelar();
    Exibe_Colar_Especial(banco());
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

TEST_F(DialogoColarEspecial, ColarLimparELimparTudo)
{
    {
        // Each window has its own block, so the first is destroyed before the second loads what is
        // left in the table.
        TF_ColarEspecial janela(banco(), QStringLiteral("G1"));
        janela.show();
        // Row 2 is the oldest entry, "PRIMEIRO". Its text must reach the clipboard although the
        // same command deletes the row, which takes the group from three rows to two.
        janela.DBGrid1->setCurrentCell(2, 0);
        janela.colarLimpar();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("PRIMEIRO"));
        EXPECT_EQ(linhas("G1"), 2);
    }
    {
        TF_ColarEspecial janela(banco(), QStringLiteral("G1"));
        janela.show();
        // TERCEIRO and SEGUNDO are left at this point; removing the newest leaves SEGUNDO alone in
        // row 0.
        janela.limpar(); // the current row, the newest
        EXPECT_EQ(janela.DBGrid1->rowCount(), 1);
        EXPECT_EQ(janela.DBGrid1->item(0, 0)->text(), QStringLiteral("SEGUNDO"));
        janela.limparTudo();
        EXPECT_EQ(janela.DBGrid1->rowCount(), 0);
        janela.reject();
    }
    EXPECT_EQ(linhas("G1"), 0);
    EXPECT_EQ(linhas("G2"), 1) << "another company group's rows stay";
}

} // namespace
} // namespace pellurix
