#include "app/EncerramentoOrdenado.h"
#include "app/Instalacao.h"
#include "app/VerificacaoChave.h"
#include "config/forms/RegistroConfiguracao.h"
#include "email/ExportacaoDocumentoEmail.h"
#include "finance/receivables_payables/boletos/forms/TF_Cons_Instrucoes_Boleta.h"
#include "email/forms/RegistroEmail.h"
#include "platform/ui/Fontes.h"
#include "platform/InstanciaUnica.h"
#include "registry/people_fiscal_finance/forms/ConsultasPessoas.h"
#include "registry/people_fiscal_finance/forms/TF_Clientes.h"
#include "registry/people_fiscal_finance/forms/TelasCadastrosGerais.h"
#include "registry/people_fiscal_finance/forms/TelasFiscais.h"
#include "registry/people_fiscal_finance/forms/TelasPessoas.h"
#include "registry/products/forms/ConsultasProdutos.h"
#include "registry/products/forms/TF_CadastrosClassificacao.h"
#include "registry/products/forms/TF_LeituraCodBarras.h"
#include "sales/consultation/forms/ConsultasTablet.h"
#include "sales/consultation/forms/TF_Cons_VenOrca.h"
#include "sales/orders/forms/TF_Ped010_Dados_Entra.h"
#include "sales/orders/forms/TelasPedido.h"
#include "sales/consultation/forms/TF_DI_VenOrca.h"
#include "sales/consultation/ui/ImpressaoGraficaPedido.h"
#include "services/forms/ConsultasServicos.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/dialogos/Entradas.h"
#include "shared/forms/Aparencia.h"
#include "shared/forms/ImpressorasSistema.h"
#include "shared/forms/VisualizaRelatorio.h"
#include "shared/ini/IniLocal.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/AutorizacaoTecnica.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "shared/ui/AplicaAparencia.h"
#include "shared/ui/Espera.h"
#include "shared/ui/JanelasCompartilhadas.h"
#include "shell/autorizacao/TecnicoSuporte.h"
#include "shell/autorizacao/forms/TF_VenOrcaAcesUsu1.h"
#include "shell/forms/ProgramaPrincipal.h"
#include "shell/forms/TF_Menu_Pellurix.h"
#include "shell/forms/TF_Recon.h"
#include "shell/forms/janelas/Janelas.h"
#include "shell/logon/forms/TF_Senha.h"
#include "shell/menu/forms/ComandosFiscais.h"
#include "shell/menu/forms/ComandosMenu.h"

#include <QApplication>
#include <QMenuBar>
#include <QLocale>
#include <QPointer>
#include <QTextStream>
#include <memory>

namespace {
// What a second start asks of this copy: its window in front (the main window, else the one in use).
void trazerParaFrente(QWidget* principal)
{
    QWidget* janela = principal ? principal : QApplication::activeModalWidget();
    if (!janela) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible())
                janela = w;
        }
    }
    if (!janela)
        return;
    janela->showNormal();
    janela->raise();
    janela->activateWindow();
    QApplication::alert(janela);
}
// The subsystems built so far hand their look-ups, the barcode dialog and the forms' appearance to the
// shared seams; a look-up whose subsystem is not built yet answers that it is not available.
void instalarServicosDosSubsistemas()
{
    using namespace pellurix;
    registrarConsultasProdutos();
    registrarConsultasPessoas();
    registrarConsultasTablet();
    registrarConsultaVendas();
    registrarImpressaoPedidos();
    registrarConsultasServicos();
    registrarConsultasBoletos();
    registrarTelasConfiguracao();
    registrarTelasEmail();
    // The document e-mail screen attaches orders and quotes as the order print form exports them.
    email::definirExportacaoPedidoEmail(&Exporta_Pedido);
    Instala_Impressoras_Sistema();
    Instala_Saidas_Relatorios();
    instalarLeituraCodigoBarras();
    const auto alvoMenu = [](const QString& alvo, std::function<void()> abrir) {
        Registra_Alvo_Menu(alvo, [abrir = std::move(abrir)](const ComandoMenu&) { abrir(); });
    };
    registrarTelasProdutos(alvoMenu);
    Define_Autorizacao_Tecnica(Autoriza_Acesso_Tecnico);
    registrarTelasPessoas(alvoMenu);
    registrarTelasCadastrosGerais(alvoMenu);
    registrarTelasFiscais(alvoMenu);
    registrarTelasPedido(alvoMenu);
    // The order screen's functions that belong to the main window.
    TF_Ped010_Dados_Entra::definirFuncoesPrincipais([](const QString& palavra) {
        const QHash<QString, std::function<void()>> funcoes {
            { QStringLiteral("ABRIR_GAVETA"), Abre_Gaveta },
            { QStringLiteral("LEITURA_X"), Leitura_X },
            { QStringLiteral("REDUCAO_Z"), Reducao_Z },
            { QStringLiteral("LEITURA_MEMORIA_FISCAL"), Leitura_Memoria_Fiscal },
            { QStringLiteral("TRUNCAMENTO_ARREDONDAMENTO"), Truncamento_Arredondamento },
        };
        const auto funcao = funcoes.find(palavra.toUpper());
        if (funcao == funcoes.end())
            return false;
        (*funcao)();
        return true;
    });
    // F11 of the order's client tab: the client register, opened for a new client.
    TF_Ped010_Dados_Entra::definirCadastroCliente([] {
        TF_Clientes cadastro;
        cadastro.bAbrirEmInsercao = true;
        cadastro.exec();
    });
    // The lines sold at a price other than the table's, listed before the rights are asked.
    TF_Ped010_Dados_Entra::definirAutorizacaoValores([](const QList<ItemValorAlterado>& itens) {
        TF_VenOrcaAcesUsu1 dialogo;
        for (const ItemValorAlterado& i : itens)
            dialogo.Adiciona_Item_Preco_Alterado(i.ordem.toInt(), i.codigo, i.valorAlterado, i.valorOriginal, i.descricao);
        return Executa_Dialogo(dialogo) == QDialog::Accepted;
    });
    definirAparenciaFormularios(
        [](QWidget& formulario, const QString& tipo) { MudaCor_e_Padrao_Inicial_DosObjetos(&formulario, tipo); });
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pellurix"));
    QApplication::setApplicationVersion(QStringLiteral(PELLURIX_VERSAO));
    using namespace pellurix;
    plataforma::instalarSubstituicoesFontes();
    registrarJanelasCompartilhadas();
    // From here on SIGTERM and SIGINT end the program in order: each stage below that a signal cut
    // short returns 0, and the locals let go of what they hold (lock, connection) as main returns.
    EncerramentoOrdenado encerramento;

    // Preparing: session, folders, date format, the installation on its first start.
    reiniciarSessao();
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // The key that reads the stored secrets must serve before anything is read with it.
    const auto pararPelaChave = [](const QString& problema) {
        if (problema.isEmpty())
            return false;
        QTextStream(stderr) << QString(problema).replace(QLatin1Char('|'), QLatin1Char('\n')) << Qt::endl;
        ExibeMsg(problema, QStringLiteral("CHAVE DE CRIPTOGRAFIA"), MsgErro);
        return true;
    };
    if (pararPelaChave(Verifica_Chave_Instalacao()))
        return 1;
    try {
        const QString aviso = Prepara_Instalacao(QStringLiteral(PELLURIX_BANCO_MODELO));
        if (!aviso.isEmpty())
            QTextStream(stdout) << aviso << Qt::endl;
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro), QStringLiteral("INSTALAÇÃO"), MsgErro);
        return 1;
    }
    Inicializa_Variaveis_Globais();
    sessao().iCodigoFilial = 0;
    sessao().iCodigoUsuario = 0;
    Limpa_Arquivos_Inicio();
    Instala_Janelas_Acesso();
    instalarServicosDosSubsistemas();

    std::unique_ptr<TF_Splash> splash;
    const int tempoSplash = Tempo_Tela_Abertura();
    if (tempoSplash >= 0) {
        splash = std::make_unique<TF_Splash>();
        splash->show();
        Espera_Sem_Bloquear(tempoSplash);
        if (splash->terminoPedido() || encerramento.pedido())
            return 0;
    }
    Define_Versao_Sistema(QApplication::applicationVersion());
    Copia_Executavel_Versao();

    // Connecting.
    plataforma::InstanciaUnica instancia(QStringLiteral("Quorvane.exe"));
    QPointer<QWidget> principal;
    instancia.aoPedirAtivacao([&principal] { trazerParaFrente(principal); });
    TF_DadosCad dados;
    TF_Recon recon(Servidor_Banco_Local());
    if (!Inicia_Conexao_Sistema(recon, [&instancia] { return !instancia.adquirir(); }))
        return encerramento.pedido() ? 0 : 1;
    if (pararPelaChave(Verifica_Chave_Banco()))
        return 1;

    // Guarding.
    if (!Verifica_Instancia_Unica(instancia) || encerramento.pedido())
        return 0;
    if (!Backup_Obrigatorio() || encerramento.pedido())
        return 0;
    splash.reset();
    Cria_Pasta_Matriz();
    if (!Verifica_Configuracao_Estrutura() || encerramento.pedido())
        return 0;

    // Logon.
    if (!Mostra_Logon(QStringLiteral("Digite a senha : "), false, true) || encerramento.pedido())
        return 0;

    // Opening.
    Mostra_TEFAguarde(QStringLiteral("Aguarde..."));
    if (!Prepara_Sessao_Logada() || encerramento.pedido()) {
        Fecha_TEFAguarde();
        return 0;
    }
    TF_Menu_Pellurix menu;
    principal = &menu;
    // The order screen minimised gives the main menu back its menu bar; restored, it takes it away
    // again; closed, the menu bar and the toolbar come back.
    TF_Ped010_Dados_Entra::definirJanelaPrincipal([janela = QPointer<TF_Menu_Pellurix>(&menu)](
                                                      EstadoJanelaPedido estado) {
        if (!janela)
            return;
        switch (estado) {
        case EstadoJanelaPedido::Minimizada:
            janela->show();
            janela->menuBar()->show();
            break;
        case EstadoJanelaPedido::Restaurada:
            janela->show();
            janela->menuBar()->hide();
            break;
        case EstadoJanelaPedido::Fechada:
            janela->Restaura_Menu_E_Barra();
            break;
        }
    });
    menu.show();
    Fecha_TEFAguarde();
    Inicia_Gerenciador_Contingencia();

    // Running, until the main window closes or a signal asks the program to end.
    const int resultado = encerramento.pedido() ? 0 : QApplication::exec();
    instancia.liberar();
    dados.fechar();
    return resultado;
}
