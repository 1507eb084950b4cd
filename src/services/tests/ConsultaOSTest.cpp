/*
 * Drives the service order look-up window as a user would, by keys, typed text and button clicks,
 * and reads the results from its grid and from the database. The fixture inserts six orders dated
 * relative to today, so the default period keeps four of them and leaves two out. The tests cover
 * the listing with its searches and filters, the column that shows the invoice of an order, and
 * the closing of an order once its NFC-e is authorised. Message boxes are answered from replies
 * queued beforehand, and each test ends by checking that no unexpected message appeared.
 */
#include "platform/Relogio.h"
#include "services/forms/TF_Cons_VenOS.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/impressao/DespachoDocumentoVenda.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Literais.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace pellurix {
namespace {

using ::pellurix::teste::t;
using ::pellurix::teste::valorSql;

// Many expectations in the tests rest on these rows. Orders 805 and 806, at 200 days back and 40
// ahead, lie outside the default period on either side, and each shares a status or a search word
// with an order inside it, so a filter that ignored the period would show.
class ConsultaOS : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        struct Ordem {
            int chave;
            const char* tipo;
            const char* numero;
            const char* status;
            int dias;
            const char* local;
            const char* cliente;
            const char* pesquisa;
        };
        const Ordem ordens[] = {
            { 801, "OS", "OS01-9", "A", -10, "I", "MARIA", "TELA QUEBRADA" },
            { 802, "OS", "OS01-10", "F", -5, "E", "ANTONIO", "BATERIA" },
            { 803, "OS", "OS01-57", "Q", 10, "I", "MARCOS", "TELA RISCADA" },
            { 804, "OSO", "OSO01-3", "A", 0, "I", "ZECA", "" },
            { 805, "OS", "OS01-2", "A", -200, "I", "VELHO", "TELA" },
            { 806, "OS", "OS01-99", "F", 40, "E", "FUTURO", "" },
        };
        for (const Ordem& o : ordens) {
            // The statements are kept in named byte arrays because executarSql receives bare
            // pointers into them, which must stay valid during the call. The first arg fills %1
            // and the call with several arguments then fills the remaining markers together.
            const QByteArray basico
                = QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, STATUS, "
                                 "DATA_EMISSAO, LOCAL_OS, ANDA_OS, VR_TOTAL_LIQUIDO, CODIGO_VENDEDOR, CODIGO_CLIENTE) "
                                 "VALUES (%1, '%2', '%3', 1, '%4', '%5', '%6', 1, 1234.5, 1, 1)")
                      .arg(o.chave)
                      .arg(QLatin1String(o.tipo), QLatin1String(o.numero), QLatin1String(o.status),
                          plataforma::hoje().addDays(o.dias).toString(Qt::ISODate), QLatin1String(o.local))
                      .toUtf8();
            // The client name and the search text live in VEN_ORCA, tied to the order by the same
            // CHAVE_TABELA.
            const QByteArray cliente
                = QStringLiteral("INSERT INTO VEN_ORCA (CHAVE_TABELA, CLIENTE, PESQUISA1) VALUES (%1, '%2', '%3')")
                      .arg(o.chave)
                      .arg(QLatin1String(o.cliente), QLatin1String(o.pesquisa))
                      .toUtf8();
            executarSql({ basico.constData(), cliente.constData() });
        }
    }
    // Gives the numbers in grid order, so comparing the list checks the sorting as well as the
    // filter. Each row must have an item in column 0.
    static QStringList numeros(const TF_Cons_VenOS& c)
    {
        QStringList n;
        for (int i = 0; i < c.DBGridConsultar->rowCount(); ++i)
            n << c.DBGridConsultar->item(i, 0)->text();
        return n;
    }
    // An empty text stands for no current row, so a comparison fails instead of following a null
    // pointer.
    static QString atual(const TF_Cons_VenOS& c) { return c.atual() ? c.atual()->numero : QString(); }
    // A key as the keyboard gives it: to the control that has the focus.
    static void tecla(TF_Cons_VenOS& c, int codigo, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // With no focused control the key goes to the window itself.
        EntradasRoteirizadas::enviarTecla(c.focusWidget() ? c.focusWidget() : &c, codigo, mods);
    }
};

TEST_F(ConsultaOS, PeriodoFiltrosEBuscas)
{
    TF_Cons_VenOS consulta;
    consulta.show();
    // OS01-9 comes before OS01-10, so the number is compared by value; as plain text the 10 would
    // sort first. The OSO order follows the OS ones because the type sorts before the number.
    EXPECT_EQ(numeros(consulta), (QStringList { "OS01-9", "OS01-10", "OS01-57", "OSO01-3" }))
        << "180 days back to 30 ahead, by type and number";
    EXPECT_EQ(atual(consulta), t("OSO01-3")) << "the last row";
    EXPECT_EQ(consulta.campo(t("TabVen_BasicConsCHAVE_TABELA")).toInt(), 804);
    // Row 1 is OS01-10, stored with status F, place E and total 1234.5; the grid shows words for
    // the codes and Brazilian separators for the amount. Row 2 is OS01-57 with status Q, which has
    // a colour of its own.
    EXPECT_EQ(consulta.DBGridConsultar->item(1, 3)->text(), t("Fechada"));
    EXPECT_EQ(consulta.DBGridConsultar->item(1, 2)->text(), t("Ext."));
    EXPECT_EQ(consulta.DBGridConsultar->item(1, 8)->text(), t("1.234,50"));
    EXPECT_EQ(consulta.DBGridConsultar->item(1, 0)->foreground().color(), QColor(108, 108, 0));
    EXPECT_EQ(consulta.DBGridConsultar->item(2, 0)->foreground().color(), QColor(0, 128, 0));

    EntradasRoteirizadas::enviarTexto(consulta.Edit_Consultar_Grid_Cliente, t("5"));
    EXPECT_EQ(atual(consulta), t("OS01-57")) << "digits find the number";
    consulta.Edit_Consultar_Grid_Cliente->clear();
    // MARIA stands in the first row, so a search in grid order would stop at OS01-9.
    EntradasRoteirizadas::enviarTexto(consulta.Edit_Consultar_Grid_Cliente, t("mar"));
    EXPECT_EQ(consulta.Edit_Consultar_Grid_Cliente->text(), t("MAR"));
    EXPECT_EQ(atual(consulta), t("OS01-57")) << "letters find the first client by name (MARCOS before MARIA)";

    // OS01-2 also has TELA in its search text but is 200 days old: the generic search works within
    // the period.
    EntradasRoteirizadas::enviarTexto(consulta.Edit_Consultar_Grid_Generica, t("tela"));
    EXPECT_EQ(numeros(consulta), (QStringList { "OS01-9", "OS01-57" }));
    // The helper sends the key to the focused control, so the focus decides who receives F7.
    consulta.Edit_Consultar_Grid_Generica->setFocus();
    tecla(consulta, Qt::Key_F7);
    EXPECT_EQ(numeros(consulta).size(), 4) << "F7 lists again without the generic search";

    // Index 2 selects the closed orders. OS01-99 is closed too, but its date 40 days ahead keeps
    // it out.
    consulta.CB_STATUS->setCurrentIndex(2);
    consulta.BtnFiltrarClick();
    EXPECT_EQ(numeros(consulta), QStringList { "OS01-10" });

    // Ctrl+F7 ticks the box that shows all orders and puts the status filter back to its first
    // entry, so the two orders outside the period appear as well.
    tecla(consulta, Qt::Key_F7, Qt::ControlModifier);
    EXPECT_TRUE(consulta.CB_MostraTodasOS->isChecked());
    EXPECT_EQ(consulta.CB_STATUS->currentIndex(), 0);
    EXPECT_EQ(numeros(consulta), (QStringList { "OS01-2", "OS01-9", "OS01-10", "OS01-57", "OS01-99", "OSO01-3" }));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

TEST_F(ConsultaOS, ColunaNFMostraANFSeQueFaturaAOrdem)
{
    // The NFS-e names its order as its origin and the order keeps no link: a cancelled note and the live one made
    // after it (OS01-10), a cancelled one alone (OS01-57), a note of another branch's order of the same number
    // (OS01-9), and an order linked to its NFC-e, which keeps that link.
    executarSql({
        "INSERT INTO FILIAIS (CODIGO, NOME) VALUES (2, 'FILIAL 2')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CANCELADO, ORIGEM_DOC, "
        "ORIGEM_TIPO_DOC) VALUES (912, 'NFS', 'NFS01-912', 1, 'N', 'OS01-10', 'OS')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CANCELADO, ORIGEM_DOC, "
        "ORIGEM_TIPO_DOC) VALUES (913, 'NFS', 'NFS01-913', 1, 'S', 'OS01-10', 'OS')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CANCELADO, ORIGEM_DOC, "
        "ORIGEM_TIPO_DOC) VALUES (914, 'NFS', 'NFS01-914', 1, 'S', 'OS01-57', 'OS')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CANCELADO, ORIGEM_DOC, "
        "ORIGEM_TIPO_DOC) VALUES (915, 'NFS', 'NFS02-915', 2, 'N', 'OS01-9', 'OS')",
        "UPDATE VEN_BASIC SET VINCULO_TIPO_DOC = 'NFC', VINCULO_DOC = 'NFC01-920' WHERE CHAVE_TABELA = 804",
    });
    TF_Cons_VenOS consulta;
    consulta.show();
    ASSERT_EQ(numeros(consulta), (QStringList { "OS01-9", "OS01-10", "OS01-57", "OSO01-3" }));
    QStringList notas;
    for (int linha = 0; linha < consulta.DBGridConsultar->rowCount(); ++linha)
        notas << consulta.DBGridConsultar->item(linha, 4)->text().trimmed();
    // In row order: blank, because note 915 belongs to branch 2 and the order to branch 1; live
    // note 912, although the cancelled 913 has the higher key; cancelled note 914, for want of
    // another; and the order's own link.
    EXPECT_EQ(notas, (QStringList { "", "NFS01-912", "NFS01-914", "NFC01-920" }));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

TEST_F(ConsultaOS, ValidarNFCeFechaSoOrdemComNFCe)
{
    // Both settings must already exist in CONFIG, since an UPDATE that matches no row changes
    // nothing and raises no error.
    executarSql({
        "UPDATE CONFIG SET CONTEUDO = 'N' WHERE SECAO_CAMPO = 'PEDIDO-EXIGIRLAYOUTIMPRESSAO'",
        "UPDATE CONFIG SET CONTEUDO = 'A-CUPOM_ELETRONICO.LAY' WHERE SECAO_CAMPO = "
        "'PEDIDO-LAYOUTIMPRESSAOSERIMPRESSO'",
    });
    // The double below captures both by reference: the test switches the outcome through autoriza
    // and counts the calls in emitidas.
    bool autoriza = false;
    int emitidas = 0;
    // The emission's double: a refused NFC-e leaves nothing; an authorised one is linked to the order.
    definirServicosNFCe(
        { {}, [&](int chave, QStringList& andamento) {
             ++emitidas;
             andamento << (autoriza ? t("Autorizado o uso da NF-e") : t("Rejeição: falha simulada"));
             if (!autoriza)
                 return;
             // Refused calls count too, so the authorised notes get keys 902 and 903, clear of the
             // orders' 801 to 806.
             const int nfce = 900 + emitidas;
             const QByteArray vinculo = QStringLiteral("UPDATE VEN_BASIC SET VINCULO_TIPO_DOC = 'NFC', "
                                                       "VINCULO_DOC = 'NFC01-%2' WHERE CHAVE_TABELA = %1")
                                            .arg(chave)
                                            .arg(nfce)
                                            .toUtf8();
             // arg replaces both places of %1, so 902 becomes the key 902 and the number
             // NFC01-902.
             const QByteArray documento = QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, "
                                                         "NR_PED_ORC_OS, FILIAL) VALUES (%1, 'NFC', "
                                                         "'NFC01-%1', 1)")
                                              .arg(nfce)
                                              .toUtf8();
             const QByteArray nota
                 = QStringLiteral("INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF) VALUES (%1, '100')").arg(nfce).toUtf8();
             executarSql({ vinculo.constData(), documento.constData(), nota.constData() });
         } });
    // Reads the stored status at each call, not what the grid shows.
    const auto status
        = [] { return valorSql(QStringLiteral("select STATUS from VEN_BASIC where CHAVE_TABELA = 801")); };
    TF_Cons_VenOS consulta;
    consulta.show();
    // The window opens on its last row, so order 801 has to be made current before the button is
    // clicked.
    consulta.DBGridConsultar->setCurrentCell(0, 0);
    ASSERT_EQ(atual(consulta), t("OS01-9"));

    // Answering No stops before the emission, which is why the count stays at 0.
    mensagens().responder(RespNao); // the Federal District's warning
    consulta.btnNFCeClick();
    EXPECT_EQ(emitidas, 0);

    // Now the emission is called but the double refuses it, leaving the order without a link and
    // still open.
    mensagens().responder(RespSim);
    consulta.btnNFCeClick();
    EXPECT_EQ(emitidas, 1);
    EXPECT_EQ(status(), t("A")) << "no NFC-e, no closing";

    // The setting is inserted with the next free key and the value N. The emission succeeds this
    // time, yet the status must stay A.
    executarSql({ "INSERT INTO CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) SELECT MAX(CHAVE_CONFIG) + 1, "
                  "'OS-BAIXAR_AUT_NF', 'N', 1 FROM CONFIG" });
    autoriza = true;
    consulta.DBGridConsultar->setCurrentCell(0, 0);
    mensagens().responder(RespSim);
    consulta.btnNFCeClick();
    EXPECT_EQ(status(), t("A")) << "the setting keeps it open";

    executarSql({ "UPDATE CONFIG SET CONTEUDO = 'S' WHERE SECAO_CAMPO = 'OS-BAIXAR_AUT_NF'" });
    consulta.DBGridConsultar->setCurrentCell(0, 0);
    // The replies are queued in the order in which the boxes appear.
    mensagens().responder({ RespSim, RespOK }); // the warning, the closing's reminder
    consulta.btnNFCeClick();
    EXPECT_EQ(status(), t("F"));
    // One refused and two authorised emissions; the click answered with No did not reach the
    // service.
    EXPECT_EQ(emitidas, 3);
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
    // Removes the double before the local variables it refers to go out of scope.
    definirServicosNFCe({});
}

} // namespace
} // namespace pellurix
