#pragma once

// The SPED Fiscal of a period through both steps of its generation, for the benches that time it.
#include "TamanhoBench.h"
#include "platform/Caminhos.h"
#include "sped/ApuracaoIcms.h"
#include "sped/ConfigSped.h"
#include "sped/GeracaoSped.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pellurix::bench {

// The taxpayer's and accountant's data the file starts with.
inline void gravarConfigSped()
{
    QFile f(plataforma::caminhoLocal(sped::ConfigSped::caminho()));
    QDir().mkpath(QFileInfo(f).absolutePath());
    f.open(QIODevice::WriteOnly);
    f.write("[CONTRIBUINTE]\r\nCONTRIB_RAZAO_SOCIAL=EMPRESA\r\nCONTRIB_CNPJ=11222333000181\r\nCONTRIB_ENDE_UF=GO\r\n"
            "CONTRIB_IE=105555555\r\nCONTRIB_ENDE_COD_MUN=5208707\r\nCONTRIB_PERFIL=A\r\nCONTRIB_TIPO_ATIVID=1\r\n"
            "CONTRIB_NOME_FANTASIA=EMPRESA\r\nCONTRIB_ENDE_CEP=74000000\r\nCONTRIB_ENDE_LOGRADOURO=RUA\r\n"
            "CONTRIB_ENDE_NUMERO=0\r\nCONTRIB_ENDE_BAIRRO=CENTRO\r\n[CONTABILISTA]\r\nCONTAB_NOME=CONTADOR\r\n"
            "CONTAB_CPF=12345678909\r\nCONTAB_CRC=014537-GO\r\nCONTAB_ENDE_COD_MUN=5208707\r\n"
            "CONTAB_EMAIL=contador@exemplo.com.br\r\n");
}

// Both steps of the generation over the period, for branch 1. Answers the file's size.
inline qint64 geracaoSped(const QDate& inicio, const QDate& fim)
{
    sped::GeracaoSped geracao;
    sped::ParametrosSped parametros;
    parametros.dataInicial = inicio.toString(QStringLiteral("dd/MM/yyyy"));
    parametros.dataFinal = fim.toString(QStringLiteral("dd/MM/yyyy"));
    parametros.filial = 1;
    confere(geracao.iniciar(parametros), QStringLiteral("primeira parte do SPED"));
    sped::ApuracaoIcms apuracao;
    apuracao[2] = geracao.totais().debitos;
    apuracao[6] = geracao.totais().creditos;
    sped::CalculaCampos_ApuracaoICMS(apuracao);
    confere(geracao.finalizar(apuracao), QStringLiteral("finalização do SPED"));
    return QFileInfo(plataforma::caminhoLocal(sped::GeracaoSped::arquivoSped())).size();
}

} // namespace pellurix::bench
