/*
 * Drives the two steps that produce the EFD file: iniciar writes the opening and leaves the sums,
 * the accountant's e-mail and the data of the started file in the object, and finalizar resumes
 * from them to write the closing. Both hand their work as a lambda to executaPasso, which turns a
 * step that ends early into a plain false. The same writer member serves both steps, so finalizar
 * needs an iniciar that succeeded on this same object.
 */
#include "sped/GeracaoSped.h"

#include "platform/Caminhos.h"
#include "platform/ClienteRemoto.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/logs/LogDiversos.h"
#include "shared/mensagens/EstadoInterface.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/AbreArquivo.h"
#include "sped/PastaSped.h"
#include "sped/SequenciaEfd.h"

#include <QFile>

namespace pellurix::sped {

namespace {

const QString kLogSped = QStringLiteral("SPED_FISCAL");

} // namespace

GeracaoSped::GeracaoSped() = default;

QString GeracaoSped::arquivoSped()
{
    return pastaSped() + QStringLiteral("\\SPED.txt");
}

QString GeracaoSped::arquivoErros()
{
    return pastaSped() + QStringLiteral("\\Erro.txt");
}

QString GeracaoSped::arquivoErrosPellu()
{
    return Arquivo_Erros_Pellu();
}

// Nothing is thrown here: a caller that gets back anything but EfdOk must stop by itself, since
// the file it was writing is already closed.
int GeracaoSped::Retorno_OK_Funcao_EFD(const QString& funcao, int codigo)
{
    if (codigo == EfdErro) {
        ShowMessage(QStringLiteral("Erro na chamada da função/registro %1, será mostrado os erros gravados em %2")
                        .arg(funcao, arquivoErros()));
        Abre_Arquivo_Sistema(plataforma::caminhoLocal(arquivoErros()));
        m_escritor.Finaliza_SPED();
    } else if (codigo != EfdOk) {
        ShowMessage(QStringLiteral("Retorno desconhecido na chamada da função/registro %1").arg(funcao));
        m_escritor.Finaliza_SPED();
    }
    return codigo;
}

void GeracaoSped::encerraArquivo()
{
    m_escritor.Finaliza_SPED();
}

// Runs a step; whatever way it ends early, the file is closed (a half file is removed by the writer), the cause
// logged and, unless already shown, shown.
bool GeracaoSped::executaPasso(const std::function<void()>& passo)
{
    try {
        passo();
        return true;
    } catch (const PassoEncerrado& encerrado) {
        // Closing comes before the log and the message, so the file is closed even if one of those
        // fails in its turn.
        encerraArquivo();
        Grava_Log_Diversos(kLogSped, encerrado.motivo());
        if (!encerrado.jaMostrado())
            ExibeMsg(encerrado.motivo(), QStringLiteral("SPED FISCAL"), MsgErro);
    } catch (const std::exception& e) {
        encerraArquivo();
        const QString motivo
            = QStringLiteral("A geração do SPED FISCAL foi interrompida: %1").arg(QString::fromUtf8(e.what()));
        Grava_Log_Diversos(kLogSped, motivo);
        ExibeMsg(motivo, QStringLiteral("SPED FISCAL"), MsgErro);
    }
    return false;
}

bool GeracaoSped::iniciar(const ParametrosSped& parametros)
{
    m_parametros = parametros;
    m_totais = {};
    m_icmsSt.clear(); // each first step starts from nothing: running it twice gives the same file
    m_arquivo = {};
    m_emailContabilista.clear();
    return executaPasso([this] {
        Inicia_Erros_Pellu();
        SequenciaEfd sequencia(m_escritor, *this);
        m_emailContabilista = sequencia.abertura(m_parametros, m_totais, m_icmsSt);
        // Taken only once abertura has returned: if it throws, m_arquivo keeps the versao 0 set by
        // the reset above.
        m_arquivo = sequencia.arquivo();
    });
}

bool GeracaoSped::finalizar(const ApuracaoIcms& apuracao)
{
    const bool concluido = executaPasso([this, &apuracao] {
        SequenciaEfd sequencia(m_escritor, *this);
        // This SequenciaEfd is a new object that knows nothing of the opening, so it must receive
        // the version and state of the started file before the closing is written.
        sequencia.continuar(m_arquivo);
        sequencia.fechamento(m_parametros, apuracao, m_icmsSt);
    });
    // On failure executaPasso has already closed the file; only the successful path still has to.
    if (concluido)
        m_escritor.Finaliza_SPED();
    return concluido;
}

bool GeracaoSped::copiaParaClienteRemoto()
{
    const QString unidade = plataforma::unidadeClienteRemoto();
    // No mapped drive is an ordinary local session, so it returns without a message.
    if (unidade.isEmpty())
        return false;
    const QString destino = unidade + QStringLiteral("/SPED.txt");
    // QFile::copy refuses to overwrite, so the copy of an earlier generation has to go first; when
    // there is none, the failed removal does no harm.
    QFile::remove(destino);
    if (!QFile::copy(plataforma::caminhoLocal(arquivoSped()), destino)) {
        ExibeMsg(QStringLiteral("Não foi possível fazer cópia do arquivo SPED.TXT no seu HD local \"(C:\\)\" na pasta "
                                "raiz. Talvez você não definiu nas propriedades da conexão remota, o compartilhamento "
                                "de suas unidades locais antes de se conectar remotamente  -  %1")
                     .arg(destino),
            QStringLiteral("ERRO COPIA SPED.TXT"), MsgErro);
        return false;
    }
    ExibeMsg(QStringLiteral("Foi feito uma cópia do arquivo SPED.TXT para o seu HD local \"(C:\\)\" na pasta raiz"),
        QStringLiteral("COPIA SPED.TXT"), MsgInformacao);
    return true;
}

} // namespace pellurix::sped
