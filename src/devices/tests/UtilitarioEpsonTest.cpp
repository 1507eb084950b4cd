// The Epson utility screen's items on the fake Epson library.
#include "devices/epson/UtilitarioEpson.h"

#include "devices/forms/TF_EpsonTM_T81FBIII_Utilit.h"
#include "devices/tests/BibliotecaFalsa.h"
#include "shared/mensagens/MensagensRoteirizadas.h"
#include "shared/seguranca/AutorizacaoTecnica.h"

#include <QLineEdit>

namespace pellurix {
namespace {

// Runs the utility screen's items against the fake Epson library, whose journal shows which calls
// were sent and with which arguments.
class UtilitarioNaEpsonFalsa : public ComFalsaDoFabricante {
protected:
    UtilitarioNaEpsonFalsa()
        : ComFalsaDoFabricante(EcfEpson, PELLURIX_EPSON_FALSO)
    {
    }
    void TearDown() override
    {
        // Clears the authorization callback, which a test may have bound to its own local
        // variables; a later test must not call it.
        Define_Autorizacao_Tecnica({});
        ComFalsaDoFabricante::TearDown();
    }
    // Finds an item by its exact name. The reference points into the shared list, which therefore
    // has to outlive the call. An unknown name is recorded as a failure and the first item is
    // returned, so the test goes on to its end; the list must not be empty for that.
    static const ItemUtilitarioEpson& item(const char* nome)
    {
        for (const ItemUtilitarioEpson& i : Itens_Utilitario_Epson())
            if (i.nome == QLatin1String(nome))
                return i;
        ADD_FAILURE() << nome;
        return Itens_Utilitario_Epson().first();
    }
};

// The menu offers every function of the library once, each under its family's sub-menu.
TEST(UtilitarioEpsonMenu, ItensPorFamilia)
{
    int comAcao = 0;
    QSet<QString> nomes;
    for (const ItemUtilitarioEpson& i : Itens_Utilitario_Epson()) {
        EXPECT_FALSE(nomes.contains(i.nome)) << i.nome.toStdString();
        nomes.insert(i.nome);
        // Only the submenu's text up to its first blank counts, followed by an underscore. A
        // submenu whose first word is EPSON_Serial would admit EPSON_Serial_Abrir_Porta but not
        // EPSON_Fiscal_Abrir_Cupom.
        EXPECT_TRUE(i.nome.startsWith(i.submenu.section(QLatin1Char(' '), 0, 0) + QLatin1Char('_')))
            << i.nome.toStdString();
        // Items without calls are left out of the count, so the total below changes only when an
        // item that sends something is added or removed.
        if (!i.chamadas.isEmpty())
            ++comAcao;
    }
    EXPECT_EQ(comAcao, 185);
}

// Each item sends its function with its fixed arguments; a query shows its labels with what the printer
// wrote.
TEST_F(UtilitarioNaEpsonFalsa, ItensEArgumentos)
{
    BibliotecaFabricante biblioteca(EcfEpson, QStringLiteral("InterfaceEpson.dll"));
    UtilitarioEpson utilitario(biblioteca);
    // Scripts what the fake writes for the subtotal query; the same digits must come back behind
    // the label "Subtotal: ".
    resposta("EPSON_Fiscal_Obter_SubTotal", "000000012345");
    // Each row gives an item, the journal entries it must cause and the text it must show, which
    // is empty for a plain command. Arguments are joined by bars, so an empty one leaves only its
    // bar: (||||1) is four empty arguments and then 1. One item may send several calls, as the
    // sale item does with its two products.
    const struct {
        const char* item;
        QStringList diario;
        QString mensagem;
    } casos[] = {
        { "EPSON_Serial_Abrir_Porta", { QStringLiteral("EPSON_Serial_Abrir_Porta(115200|1)") }, {} },
        { "EPSON_Serial_Abrir_PortaAD", { QStringLiteral("EPSON_Serial_Abrir_PortaAD(7|1)") },
            QStringLiteral("COM 1\r\nVelocidade: 115200 ") },
        { "EPSON_Fiscal_Abrir_Cupom", { QStringLiteral("EPSON_Fiscal_Abrir_Cupom(||||1)") }, {} },
        { "EPSON_Fiscal_Vender_Item",
            { QStringLiteral("EPSON_Fiscal_Vender_Item(78912341234|Produto XYZ|1000|3|Cx|3500|3|Ta|1)"),
                QStringLiteral("EPSON_Fiscal_Vender_Item(78912341234|Produto XYZ|1000|2|Cx|350|3|0520|1)") },
            {} },
        { "EPSON_Fiscal_Obter_SubTotal", { QStringLiteral("EPSON_Fiscal_Obter_SubTotal(13)") },
            QStringLiteral("Subtotal: 000000012345 ") },
        { "EPSON_Fiscal_Pagamento", { QStringLiteral("EPSON_Fiscal_Pagamento(2|2100|2||)") }, {} },
        { "EPSON_Fiscal_Desconto_Acrescimo_Subtotal",
            { QStringLiteral("EPSON_Fiscal_Desconto_Acrescimo_Subtotal(2500|3|1|0)") }, {} },
        { "EPSON_Fiscal_Fechar_Cupom", { QStringLiteral("EPSON_Fiscal_Fechar_Cupom(1|0)") }, {} },
        { "EPSON_NaoFiscal_Abrir_CCD", { QStringLiteral("EPSON_NaoFiscal_Abrir_CCD(2|2100|2|2)") }, {} },
        { "EPSON_NaoFiscal_Sangria", { QStringLiteral("EPSON_NaoFiscal_Sangria(35000|3)") }, {} },
        { "EPSON_NaoFiscal_Imprimir_Linha", { QStringLiteral("EPSON_NaoFiscal_Imprimir_Linha(Linha Texto)") }, {} },
        { "EPSON_RelatorioFiscal_RZ", { QStringLiteral("EPSON_RelatorioFiscal_RZ(||2|5)") },
            QStringLiteral("Redução Z número:      ") },
        { "EPSON_RelatorioFiscal_Leitura_MF",
            { QStringLiteral("EPSON_RelatorioFiscal_Leitura_MF(1|10|16|10000|C:\\\\Epson\\\\teste.txt|0|10000)") },
            {} },
        { "EPSON_Obter_Estado_Corte_Papel", { QStringLiteral("EPSON_Obter_Estado_Corte_Papel()") },
            QStringLiteral("Corte do papel habilitado") },
        { "EPSON_Config_Aliquota", { QStringLiteral("EPSON_Config_Aliquota(520|0)") }, {} },
        { "EPSON_Config_Forma_Pagamento", { QStringLiteral("EPSON_Config_Forma_Pagamento(0|3|TICKET)") }, {} },
        { "EPSON_Config_Totalizador_NaoFiscal", { QStringLiteral("EPSON_Config_Totalizador_NaoFiscal(TNF3)") },
            QStringLiteral("Indice do totalizador: 4") },
        { "EPSON_Impressora_Abrir_Gaveta", { QStringLiteral("EPSON_Impressora_Abrir_Gaveta()") }, {} },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.item);
        QString mensagem;
        EXPECT_TRUE(utilitario.executar(item(c.item), &mensagem));
        // Each case is compared with its own calls alone, so diario() has to return only what was
        // written since it was last read. An extra read between the two lines would lose the
        // calls.
        EXPECT_EQ(diario(), c.diario);
        EXPECT_EQ(mensagem, c.mensagem);
        EXPECT_EQ(utilitario.painel().comando, QLatin1String(c.item));
        EXPECT_EQ(utilitario.painel().retorno, QStringLiteral("SUCESSO"));
    }
    // The text of a query goes back through the pointer; running an item that succeeds raises no
    // message of its own.
    EXPECT_TRUE(mensagens().registros().isEmpty());
}

// The panel: a failed command shows "ERRO" with the states; a failed state query "ERRO" with no states;
// closing the port leaves the panel as it was.
TEST_F(UtilitarioNaEpsonFalsa, PainelDoRetorno)
{
    TF_EpsonTM_T81FBIII_Utilit tela;
    // A successful run comes first, so that the failures after it have filled fields to replace.
    tela.executar(item("EPSON_Impressora_Abrir_Gaveta"));
    EXPECT_EQ(tela.T5->text(), QStringLiteral("SUCESSO"));
    EXPECT_EQ(tela.T2->text(), QStringLiteral("Impressora Online - Gaveta = 0 - Estação recibo - "));
    EXPECT_EQ(tela.T4->text().trimmed(), QStringLiteral("Sucesso"));

    // Makes this one function fail, by its name, with a text that must reach the screen. The state
    // query still works, so the states stay filled.
    chamar<void(const char*, int, const char*, int)>(
        "FalsoEcf_Falha", "EPSON_Impressora_Abrir_Gaveta", 3, "Gaveta nao conectada", 1);
    tela.executar(item("EPSON_Impressora_Abrir_Gaveta"));
    EXPECT_EQ(tela.T5->text(), QStringLiteral("ERRO"));
    EXPECT_EQ(tela.T4->text().trimmed(), QStringLiteral("Gaveta nao conectada"));
    EXPECT_FALSE(tela.T3->text().isEmpty());

    // Now the state query fails too. The fields with the states must be emptied, or the screen
    // would show those of the previous command as if they were current.
    chamar<void(int)>("FalsoEcf_CodigoEstado", 9);
    tela.executar(item("EPSON_Impressora_Abrir_Gaveta"));
    EXPECT_EQ(tela.T1->text(), QStringLiteral("EPSON_Impressora_Abrir_Gaveta"));
    EXPECT_EQ(tela.T5->text(), QStringLiteral("ERRO"));
    EXPECT_TRUE(tela.T2->text().isEmpty());
    EXPECT_TRUE(tela.T3->text().isEmpty());

    // Opening the port writes to the panel and closing it does not, so the name still shown
    // afterwards is that of the opening.
    tela.executar(item("EPSON_Serial_Abrir_Porta"));
    tela.executar(item("EPSON_Serial_Fechar_Porta"));
    EXPECT_EQ(tela.T1->text(), QStringLiteral("EPSON_Serial_Abrir_Porta"));
    // Failures appear on the panel only; none of the runs above opened a message.
    EXPECT_TRUE(mensagens().registros().isEmpty());
}

// A fiscal command needs the user's right or the technician; without either nothing is sent.
TEST_F(UtilitarioNaEpsonFalsa, ComandoFiscalSemDireito)
{
    BibliotecaFabricante biblioteca(EcfEpson, QStringLiteral("InterfaceEpson.dll"));
    UtilitarioEpson utilitario(biblioteca);
    ASSERT_TRUE(biblioteca.carregar()); // from the settings of this user
    // Changed only after the library was loaded; the other way round, the settings of user 3 would
    // be the ones read.
    sessao().iCodigoUsuario = 3; // holds no right
    QStringList pedidos;
    // Stands in for the technician: it notes each operation it is asked about and refuses. It
    // writes to a local list, so it must not stay installed after the test; the base of these
    // tests clears it in TearDown.
    Define_Autorizacao_Tecnica([&](const QString& operacao) {
        pedidos << operacao;
        return false;
    });
    // Reports and configuration both count as fiscal, and so does a mere reading of the fiscal
    // memory.
    for (const char* fiscal :
        { "EPSON_RelatorioFiscal_RZ", "EPSON_Config_Aliquota", "EPSON_RelatorioFiscal_Leitura_MF" }) {
        // Each refusal shows one message, so one reply is queued for each turn.
        mensagens().responder(RespOK);
        EXPECT_FALSE(utilitario.executar(item(fiscal))) << fiscal;
    }
    EXPECT_TRUE(diario().isEmpty());
    // The technician is asked once for each command; a refusal is not remembered for the next one.
    EXPECT_EQ(pedidos.size(), 3);
    EXPECT_TRUE(mensagens().registros().last().texto.contains(QStringLiteral("Nada foi enviado à impressora.")));

    // A command that is not fiscal needs nothing; the technician's yes lets a fiscal one through.
    EXPECT_TRUE(utilitario.executar(item("EPSON_Impressora_Abrir_Gaveta")));
    Define_Autorizacao_Tecnica([](const QString&) { return true; });
    EXPECT_TRUE(utilitario.executar(item("EPSON_Config_Aliquota")));
    // Just the two permitted calls are in the journal, in the order they were run; the refused
    // ones were not kept to be sent later.
    EXPECT_EQ(diario(),
        (QStringList {
            QStringLiteral("EPSON_Impressora_Abrir_Gaveta()"), QStringLiteral("EPSON_Config_Aliquota(520|0)") }));
}

} // namespace
} // namespace pellurix
