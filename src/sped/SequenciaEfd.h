#pragma once

#include "sped/GeracaoSped.h"

#include <QString>

// Which records the file receives, in which order and with which values: the opening sequence (0000 to E100)
// and the closing sequence (E110 to 9999). Every record goes through the writer's result check; a refused
// record, a stop request of the wait window or a missing configuration file ends the step (PassoEncerrado).
namespace pellurix::sped {

class PassoEncerrado {
public:
    PassoEncerrado(QString motivo, bool jaMostrado)
        : m_motivo(std::move(motivo))
        , m_jaMostrado(jaMostrado)
    {
    }
    const QString& motivo() const { return m_motivo; }
    bool jaMostrado() const { return m_jaMostrado; }

private:
    QString m_motivo;
    bool m_jaMostrado;
};

class SequenciaEfd {
public:
    SequenciaEfd(EscritorEfd& escritor, GeracaoSped& geracao)
        : m_escritor(escritor)
        , m_geracao(geracao)
    {
    }

    // Starts the file and writes blocks 0, C, D and E001/E100; answers the accountant's e-mail.
    QString abertura(const ParametrosSped& parametros, TotaisIcms& totais, QList<IcmsStPorEstado>& icmsSt);
    // What the opening learnt of the file, for the closing to go on with.
    const ArquivoEfdAberto& arquivo() const { return m_arquivo; }
    void continuar(const ArquivoEfdAberto& arquivo) { m_arquivo = arquivo; }
    // E110 from the assessment, E116, E200/E210 per state, then blocks G, H, 1 and 9.
    void fechamento(
        const ParametrosSped& parametros, const ApuracaoIcms& apuracao, const QList<IcmsStPorEstado>& icmsSt);

private:
    // The record with the values of every field it has in the newest layout; those the file's version lacks
    // are left out.
    void registro(const QString& reg, const QStringList& valores = {});
    // x001 with "no movement" and x990, when the file's version has the block.
    void blocoVazio(QChar bloco);
    // COD_REC of E116: SPED-COD_REC_E116, or Goiás' code for a branch of Goiás; without it the step ends.
    QString receitaIcms() const;
    // Ends the step when the writer's result is not 0 (after Retorno_OK_Funcao_EFD has reported it).
    void confere(const QString& funcao, int codigo);

    EscritorEfd& m_escritor;
    GeracaoSped& m_geracao;
    ArquivoEfdAberto m_arquivo;
};

// Ends the step when the user asked the wait window to stop.
void verificaPedidoParada();

} // namespace pellurix::sped
