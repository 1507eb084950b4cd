#include "app/EncerramentoOrdenado.h"
#include "app/Instalacao.h"
#include "app/JanelaEmFrente.h"
#include "app/Subsistemas.h"
#include "app/VerificacaoChave.h"
#include "config/forms/RegistroConfiguracao.h"
#include "devices/tef/RecuperacaoTef.h"
#include "platform/InstanciaUnica.h"
#include "platform/ui/Fontes.h"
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
#include "sales/consultation/forms/TF_DI_VenOrca.h"
#include "sales/orders/forms/TelasPedido.h"
#include "services/forms/ConsultasServicos.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/dialogos/Entradas.h"
#include "shared/forms/Aparencia.h"
#include "shared/forms/AplicaAparencia.h"
#include "shared/forms/AplicacaoPellurix.h"
#include "shared/forms/Espera.h"
#include "shared/forms/Formularios.h"
#include "shared/forms/ImpressorasSistema.h"
#include "shared/forms/JanelasCompartilhadas.h"
#include "shared/forms/VisualizaRelatorio.h"
#include "shared/ini/IniLocal.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/AutorizacaoTecnica.h"
#include "shared/sistema/VariaveisGlobais.h"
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
#include <QLocale>
#include <QPointer>
#include <QTextStream>
#include <memory>

int main(int argc, char** argv)
{
    // Its event dispatch keeps any failure of a screen's event from ending the program.
    pellurix::AplicacaoPellurix app(argc, argv);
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
        const QString aviso = Prepara_Instalacao(QStringLiteral(PELLURIX_BANCO_MODELO),
            QStringLiteral(PELLURIX_ESQUEMAS_NFE), QStringLiteral(PELLURIX_ESQUEMAS_NFSE));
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
    Instala_Servicos_Subsistemas();

    // A failure the stages below did not handle themselves ends the program in order, told in words: it must never
    // end without a message (the start reads the database in many places, any of which may refuse it).
    try {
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
        // The order, tables, cash, NF-e and NFS-e screens take the whole display while shown.
        Liga_Documentos_Tela_Cheia(menu);
        menu.show();
        Fecha_TEFAguarde();
        // A card sale cut short by a crash is put right before the first sale.
        tef::TEF_InicializaNaPartida();
        Inicia_Gerenciador_Contingencia();

        // Running, until the main window closes or a signal asks the program to end.
        const int resultado = encerramento.pedido() ? 0 : QApplication::exec();
        instancia.liberar();
        dados.fechar();
        return resultado;
    } catch (const std::exception& erro) {
        Fecha_TEFAguarde();
        ExibeMsg(QStringLiteral("O Pellurix não pôde continuar e será fechado:|") + textoDoErro(erro),
            QStringLiteral("ERRO DO SISTEMA"), MsgErro);
        return 1;
    }
}
