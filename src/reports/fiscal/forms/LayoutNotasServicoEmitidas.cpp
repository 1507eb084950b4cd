#include "reports/fiscal/forms/TelaNotasServicoEmitidas.h"

#include "reports/frame/forms/ModeloListagem.h"

namespace pellurix::relatorios {

void registrarLayoutNotasServicoEmitidas()
{
    Registra_Layout(QStringLiteral("Giro_de_venda_nfse_emitidas"), [](const DadosLayout& d) {
        ModeloListagem m;
        m.titulo = QStringLiteral("NFS-e Emitidas");
        m.rotulos = { QStringLiteral("Titulo_Empresa") };
        m.paisagem = true;
        const Qt::Alignment centro = Qt::AlignHCenter | Qt::AlignVCenter;
        m.colunas = { colunaDoCampo(QStringLiteral("Num. RPS"), 14, QStringLiteral("NR_RPS"), centro),
            colunaDoCampo(QStringLiteral("Num. NF"), 14, QStringLiteral("NF"), centro),
            colunaDoCampo(QStringLiteral("Dt. Emissão"), 17, QStringLiteral("DTEMISSAO")),
            colunaDoCampo(QStringLiteral("Dt. RPS"), 17, QStringLiteral("DATA_RPS")),
            colunaDoCampo(QStringLiteral("Dt. Compet."), 17, QStringLiteral("DATA_COMPETENCIA")),
            colunaDoCampo(QStringLiteral("Cod. Vend."), 15, QStringLiteral("COD_VEND"), centro),
            colunaDoCampo(QStringLiteral("Cliente"), 45, QStringLiteral("NOME_CLIENTE")),
            colunaDoCampo(QStringLiteral("Status"), 15, QStringLiteral("STATUS"), centro),
            colunaDinheiro(QStringLiteral("Vr. Serviços"), 19, QStringLiteral("VR_SERV"), true),
            colunaDinheiro(QStringLiteral("% Aliq."), 11, QStringLiteral("VR_ALIQ"), false),
            colunaDinheiro(QStringLiteral("Vr. ISSQN"), 17, QStringLiteral("VR_ISS"), true),
            colunaDinheiro(QStringLiteral("Vr. Descon."), 17, QStringLiteral("VR_DESCONTOS"), true),
            colunaDinheiro(QStringLiteral("Vr. Retenç."), 17, QStringLiteral("VR_RET"), true),
            colunaDinheiro(QStringLiteral("ISSQN Retido"), 20, QStringLiteral("VR_ISS_RET"), true),
            colunaDinheiro(QStringLiteral("Vr.tot.NF"), 19, QStringLiteral("VR_TOT_NF"), true) };
        return Monta_Listagem(m, d);
    });
}

} // namespace pellurix::relatorios
