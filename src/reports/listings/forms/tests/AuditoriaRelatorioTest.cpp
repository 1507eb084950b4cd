/*
 * Checks the audit report at two levels: Consulta_Auditoria called directly with a
 * FiltroAuditoria, and TF_Auditor with its outputs. The seeded rows differ in date, user and
 * action, and one belongs to another branch, so each filter has a recognisable result. The filter
 * tests are tables of cases whose functions alter a valid filter. The screen test follows one
 * dialog through preview, e-mail export and an empty search, and its later counts build on the
 * earlier steps.
 */
#include "reports/listings/RelatorioAuditoria.h"
#include "reports/listings/forms/TF_Auditor.h"
#include "reports/listings/forms/tests/ApoioListagens.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

namespace pellurix::relatorios::teste {
namespace {

class AuditoriaRelatorio : public BaseListagens {
protected:
    void SetUp() override
    {
        BaseListagens::SetUp();
        if (HasFatalFailure())
            return;
        // Users 20 and 21 and branch 2 are inserted by the base fixture, so its SetUp has to run
        // first.
        executarSql({
            "insert into AUDITOR (CODIGO, DATA, HORA, USUARIO, FILIAL, ACAO, HISTORICO) values (801, '2026-01-10', "
            "'08:00:00', 20, 1, 'E', 'EXCLUIU PRODUTO P1')",
            "insert into AUDITOR (CODIGO, DATA, HORA, USUARIO, FILIAL, ACAO, HISTORICO) values (802, '2026-02-10', "
            "'08:00:00', 21, 1, 'A', 'ALTEROU CLIENTE 30')",
            "insert into AUDITOR (CODIGO, DATA, HORA, USUARIO, FILIAL, ACAO, HISTORICO) values (803, '2026-03-05', "
            "'08:00:00', 20, 2, 'I', 'INCLUIU PEDIDO 7')",
        });
    }
    // A refusal gives the single entry "recusado", so a case that expects no rows cannot pass
    // because the filter was rejected.
    QStringList historicos(const FiltroAuditoria& f)
    {
        const auto consulta = Consulta_Auditoria(f);
        if (!consulta)
            return { QStringLiteral("recusado") };
        const LinhasRelatorio l = Le_Linhas(*consulta);
        QStringList h;
        for (int i = 0; i < l.quantidade(); ++i)
            h << l.texto(i, QStringLiteral("HISTORICO"));
        return h;
    }
};

TEST_F(AuditoriaRelatorio, TiposPeriodoFiliaisETexto)
{
    // No type is marked here: the first case shows that a new filter already asks for all of them.
    // Users 1 to 21 cover the authors of the three rows.
    FiltroAuditoria base;
    base.usuarioInicial = QStringLiteral("1");
    base.usuarioFinal = QStringLiteral("21");
    struct Caso {
        const char* nome;
        std::function<void(FiltroAuditoria&)> ajusta;
        QStringList esperados;
    };
    // In the last two cases, grouping puts rows 801 and 803 of user 20 before row 802 of user 21,
    // and an underscore in the text stands for itself. PRODUTO_P1 therefore does not find PRODUTO
    // P1, although a plain SQL LIKE would let _ match the space.
    const Caso casos[] = {
        { "todos, todas as filiais, sem periodo", [](FiltroAuditoria&) {},
            { "EXCLUIU PRODUTO P1", "ALTEROU CLIENTE 30", "INCLUIU PEDIDO 7" } },
        { "so exclusao e inclusao",
            [](FiltroAuditoria& f) {
                f.todos = false;
                f.exclusao = true;
                f.inclusao = true;
            },
            { "EXCLUIU PRODUTO P1", "INCLUIU PEDIDO 7" } },
        { "todos com outra marca", [](FiltroAuditoria& f) { f.alteracao = true; },
            { "EXCLUIU PRODUTO P1", "ALTEROU CLIENTE 30", "INCLUIU PEDIDO 7" } },
        { "periodo",
            [](FiltroAuditoria& f) {
                // Only row 802, of 10 February, lies in this period.
                f.dataInicial = QStringLiteral("01/02/2026");
                f.dataFinal = QStringLiteral("28/02/2026");
            },
            { "ALTEROU CLIENTE 30" } },
        { "uma data em branco: sem periodo",
            [](FiltroAuditoria& f) {
                // The empty date mask counts as a blank date, and one blank end cancels the whole
                // period: row 801 of 10 January is listed although it is earlier than the start.
                f.dataInicial = QStringLiteral("01/02/2026");
                f.dataFinal = QStringLiteral("  /  /    ");
            },
            { "EXCLUIU PRODUTO P1", "ALTEROU CLIENTE 30", "INCLUIU PEDIDO 7" } },
        { "filial 2",
            [](FiltroAuditoria& f) {
                f.filialInicial = QStringLiteral("2");
                f.filialFinal = QStringLiteral("2");
            },
            { "INCLUIU PEDIDO 7" } },
        { "usuario 21", [](FiltroAuditoria& f) { f.usuarioInicial = QStringLiteral("21"); }, { "ALTEROU CLIENTE 30" } },
        { "agrupado por usuario", [](FiltroAuditoria& f) { f.agruparPorUsuario = true; },
            { "EXCLUIU PRODUTO P1", "INCLUIU PEDIDO 7", "ALTEROU CLIENTE 30" } },
        { "texto com _", [](FiltroAuditoria& f) { f.texto = QStringLiteral("PRODUTO_P1"); }, {} },
    };
    for (const Caso& c : casos) {
        // Each case alters its own copy, so no change leaks into the next one.
        FiltroAuditoria f = base;
        c.ajusta(f);
        EXPECT_EQ(historicos(f), c.esperados) << c.nome;
    }
    // Two blanks mean all branches, equal codes give one name, and different codes give both
    // names.
    EXPECT_EQ(Texto_Filtro_Filiais(QString(), QString()), QStringLiteral("Todas filiais."));
    EXPECT_EQ(Texto_Filtro_Filiais(QStringLiteral("2"), QStringLiteral("2")), QStringLiteral("Filial.: FILIAL DOIS"));
    EXPECT_EQ(Texto_Filtro_Filiais(QStringLiteral("1"), QStringLiteral("2")),
        t("Filial inicial.: PELLURIX DEMONSTRAÇÃO LTDA  /  Filial final.: FILIAL DOIS"));
}

TEST_F(AuditoriaRelatorio, RecusasDoFiltro)
{
    struct Caso {
        std::function<void(FiltroAuditoria&)> ajusta;
        const char* mensagem;
        const char* titulo;
        // The field the query must point at, which a screen can use to place the focus.
        CampoAuditoria foco;
    };
    const Caso casos[] = {
        { [](FiltroAuditoria& f) { f.todos = false; }, "Selecione o tipo de acesso|", "ERRO TIPO DE ACESSO",
            CampoAuditoria::Tipo },
        { [](FiltroAuditoria& f) { f.usuarioFinal.clear(); }, "Selecione o usuário incial e final ",
            "ERRO CÓD. USUÁRIO", CampoAuditoria::UsuarioInicial },
        { [](FiltroAuditoria& f) {
             f.filialInicial = QStringLiteral("9");
             f.filialFinal = QStringLiteral("1");
         },
            "Preencha corretamente a filial inicial.", "ERRO CÓD. FILIAL", CampoAuditoria::FilialInicial },
        { [](FiltroAuditoria& f) { f.filialInicial = QStringLiteral("1"); }, "Preencha corretamente a filial final.",
            "ERRO CÓD. FILIAL", CampoAuditoria::FilialFinal },
    };
    // The filter is valid before the case spoils it, so the refusal comes from that one change.
    for (const Caso& c : casos) {
        FiltroAuditoria f;
        f.usuarioInicial = QStringLiteral("1");
        f.usuarioFinal = QStringLiteral("21");
        c.ajusta(f);
        // Earlier boxes are cleared so that the count below covers this case only, and the answer
        // is queued beforehand because the box opens inside the query.
        mensagens().limpar();
        mensagens().responder(RespOK);
        // Starts at Nenhum, so a match below proves that the query set it.
        CampoAuditoria foco = CampoAuditoria::Nenhum;
        EXPECT_FALSE(Consulta_Auditoria(f, &foco).has_value());
        // Has to be an ASSERT: the next lines read entry 0 and need it to exist.
        ASSERT_EQ(mensagens().registros().size(), 1);
        EXPECT_TRUE(mensagens().registros()[0].texto.startsWith(t(c.mensagem)));
        EXPECT_EQ(mensagens().registros()[0].titulo, t(c.titulo));
        EXPECT_EQ(foco, c.foco);
    }
}

// The screen: blank dates by default, the logged branch, the e-mail export with its period, one "C" row per
// output that found rows, the history's whole text.
TEST_F(AuditoriaRelatorio, TelaSaidasEEmail)
{
    // The closing words are looked for in the preview, so a history cut short would make the test
    // fail.
    executarSql(
        { "insert into AUDITOR (CODIGO, DATA, HORA, USUARIO, FILIAL, ACAO, HISTORICO) values (804, "
          "'2026-03-06', '09:00:00', 20, 1, 'A', 'ALTEROU " // a history of 190 characters
          "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"
          "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX FIM DO TEXTO')" });
    TF_Auditor tela;
    // The branch is that of the session, and 21 is the highest employee code the base fixture
    // inserts.
    EXPECT_EQ(tela.C_FilialIni->text(), QStringLiteral("1"));
    EXPECT_EQ(tela.C_Usuario->text(), QStringLiteral("1"));
    EXPECT_EQ(tela.C_UsuarioFinal->text(), QStringLiteral("21"));
    tela.Visualizar();
    ASSERT_EQ(saidas.size(), 1);
    EXPECT_TRUE(saidas[0].contains(t("Filial.: PELLURIX DEMONSTRAÇÃO LTDA")));
    // Dates left blank are printed as their empty mask.
    EXPECT_TRUE(saidas[0].contains(t("Periodo :   /  /     á   /  /    |"))) << saidas[0].toStdString();
    EXPECT_TRUE(saidas[0].contains(t("Operações Executadas pelos usúarios: TODOS")));
    EXPECT_TRUE(saidas[0].contains(QStringLiteral("FIM DO TEXTO")));
    EXPECT_FALSE(saidas[0].contains(QStringLiteral("INCLUIU PEDIDO 7"))); // branch 2
    EXPECT_EQ(auditorias(), 1);

    tela.C_DataIni->setText(QStringLiteral("01/03/2026"));
    tela.C_DataFim->setText(QStringLiteral("31/03/2026"));
    QList<email::PedidoEmailRelatorio> emails;
    // The request is captured here instead of being sent, and F6 is the key that starts the
    // export.
    tela.enviarEmail = [&](const email::PedidoEmailRelatorio& p) { emails << p; };
    QKeyEvent f6(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
    tela.previsualizarTecla(&f6);
    ASSERT_EQ(emails.size(), 1);
    EXPECT_EQ(emails[0].arquivo, arquivoMatriz(QStringLiteral("Auditor.xls")));
    EXPECT_EQ(emails[0].descricao, t("Periodo : 01/03/2026 á 31/03/2026"));
    // The e-mail export is audited like the preview, which takes the count from 1 to 2.
    EXPECT_EQ(auditorias(), 2);

    // No history contains this text, so the preview ends in a message and the audit count stays at
    // 2.
    tela.C_String_LIKE->setText(QStringLiteral("NADA ASSIM"));
    mensagens().responder(RespOK);
    tela.Visualizar();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Nenhum acesso foi encontrado.")));
    EXPECT_EQ(auditorias(), 2);
    // F8 is not a key of this screen.
    QKeyEvent f8(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
    tela.previsualizarTecla(&f8);
    // Still the first preview alone: the export produced an e-mail request, and the empty search
    // produced no output.
    EXPECT_EQ(saidas.size(), 1);
}

} // namespace
} // namespace pellurix::relatorios::teste
