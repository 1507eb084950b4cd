// A second branch on a new installation and a stock transfer to it, from the menus. The branch register has no
// menu entry on purpose (Ctrl+Alt+F): the transfer's refusal says how to reach it.
#include "app/caminhos/tests/CaminhoInstalacaoNova.h"
#include "registry/people_fiscal_finance/forms/TF_Filiais.h"
#include "shell/menu/forms/ComandosMenu.h"
#include "stock/forms/TF_TransferenciaDeProdutos.h"

#include <QLineEdit>
#include <QTest>

namespace pellurix {
namespace {

class FiliaisTransferencia : public CaminhoInstalacaoNova {
protected:
    // Five notebooks from branch 1 to the destination typed, saved.
    static void transferir(TF_TransferenciaDeProdutos& tela, const QString& destino)
    {
        tela.BtnNovoClick();
        digitar(tela.C_Origem, QStringLiteral("1"));
        digitar(tela.C_Destino, destino);
        digitar(tela.C_SolicitadoPor, QStringLiteral("1"));
        digitar(tela.C_CodigoProd, QStringLiteral("000000003.52"));
        digitar(tela.C_Qtde, QStringLiteral("5"));
        tela.BtnGravaItemClick();
        tela.BtnGravarClick();
    }
};

TEST_F(FiliaisTransferencia, SegundaFilialEUmaTransferenciaAEla)
{
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(Executa_Comando_Menu(QStringLiteral("MI_Transferencias")));
    TF_TransferenciaDeProdutos* transferencia = janelaAberta<TF_TransferenciaDeProdutos>();
    ASSERT_NE(transferencia, nullptr);

    // Branch 2 does not exist yet: the refusal names the way to the branch register.
    mensagens().responder({ RespSim, RespOK });
    transferir(*transferencia, QStringLiteral("2"));
    ASSERT_FALSE(mensagens().registros().isEmpty());
    const QString recusa = mensagens().registros().last().texto;
    EXPECT_TRUE(recusa.startsWith(QStringLiteral("Filial de Destino não cadastrada."))) << recusa.toStdString();
    const ComandoMenu* filiais = nullptr;
    for (const ComandoMenu& c : Tabela_Comandos_Menu())
        if (c.alvo == QLatin1String("TF_Filiais"))
            filiais = &c;
    ASSERT_NE(filiais, nullptr);
    EXPECT_TRUE(recusa.contains(filiais->atalho.toString())) << recusa.toStdString();
    transferencia->BtnCancelarClick();

    // Ctrl+Alt+F: branch 2 "LOJA 2", cloned from branch 1 (a new installation has no logos to copy).
    ASSERT_TRUE(Executa_Comando_Menu(*filiais));
    TF_Filiais* cadastro = janelaAberta<TF_Filiais>();
    ASSERT_NE(cadastro, nullptr);
    tecla(cadastro->focusWidget() ? cadastro->focusWidget() : cadastro, Qt::Key_F4);
    cadastro->definirTexto(QStringLiteral("C_Nome"), QStringLiteral("LOJA 2"));
    mensagens().responder(RespOK);
    tecla(cadastro->focusWidget() ? cadastro->focusWidget() : cadastro, Qt::Key_F12);
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ATENÇÃO"));
    EXPECT_TRUE(mensagens().registros().last().texto.endsWith(
        QStringLiteral("da Filial \"1\" para nova Filial \"2\" realizado com sucesso.")));
    EXPECT_FALSE(mensagens().exibiu(QStringLiteral("Arquivo não encontrado")));
    cadastro->close();
    EXPECT_EQ(linhas(QStringLiteral("select NOME from FILIAIS where CODIGO = 2")), QStringLiteral("LOJA 2"));

    // The transfer again: saved, the stock moved.
    mensagens().responder({ RespSim, RespNao });
    transferir(*transferencia, QStringLiteral("2"));
    EXPECT_EQ(linhas(QStringLiteral("select ESTOQUE_ATUAL_FILIAL1, ESTOQUE_ATUAL_FILIAL2 from PRODUTOS where CODIGO = "
                                    "'000000003.52'")),
        QStringLiteral("35;5"))
        << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
    transferencia->close();
    EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace pellurix
